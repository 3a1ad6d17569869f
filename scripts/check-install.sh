#!/usr/bin/env bash
# Checks what a user gets from an installation: "cmake --install" of a build
# folder into a scratch prefix under DESTDIR, and the files of a Debian
# package. Either must hold the engine, which answers "uci" with the package's
# version, its three tools (in bin, or in games for the package), the manual
# pages of dist/ that man renders without a warning, the README with every
# file it links to or shows, the licence and the polyglot example. A package also carries the Debian changelog and
# copyright file, and lintian finds no error in it. A package for another
# architecture is checked for its files only.
#
#   scripts/check-install.sh install <build folder>
#   scripts/check-install.sh package <talvik_*.deb>
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check-install: $*" >&2
  exit 1
}

# The version the packaging reads from the engine's sources.
version=$(sed -n 's/.*ENGINE_VERSION = "\([0-9.]*\)".*/\1/p' src/frontend/identity.h)

check_prefix() {
  local prefix=$1 programs=$2 runs=$3
  for program in kestrow kestrow-perft kestrow-evalbench kestrow-searchbench; do
    [ -x "$prefix/$programs/$program" ] || fail "$prefix/$programs/$program is missing"
  done
  if [ "$runs" = yes ]; then
    local reply
    reply=$(printf 'uci\nquit\n' | "$prefix/$programs/kestrow")
    grep -qx "id name Talvik $version" <<<"$reply" || fail "kestrow does not report version $version"
    grep -qx uciok <<<"$reply" || fail "kestrow does not answer uci"
  fi

  local source page warnings
  for source in dist/*.6; do
    page=$prefix/share/man/man6/$(basename "$source").gz
    [ -f "$page" ] || fail "$page is missing"
    warnings=$(MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  done
  MANWIDTH=80 man -l "$prefix/share/man/man6/kestrow.6.gz" | grep -q "kestrow - the Talvik chess engine" ||
    fail "the manual page does not render"

  for document in README.md copyright examples/kestrow-polyglot.ini; do
    [ -f "$prefix/share/doc/talvik/$document" ] || fail "share/doc/talvik/$document is missing"
  done
  # Every file the installed README links to or shows is installed beside it.
  local target
  while IFS= read -r target; do
    [ -f "$prefix/share/doc/talvik/$target" ] || fail "the README links to $target, which is not installed"
  done < <(grep -oE '\]\([^)#]+\)|src="[^"]+"' "$prefix/share/doc/talvik/README.md" |
    sed -E 's/^\]\((.*)\)$/\1/; s/^src="(.*)"$/\1/' | grep -vE '^[a-z]+:' | sort -u)
  echo "check-install: $prefix holds a working kestrow $version, its tools, manual pages and documents"
}

case "${1:-}" in
install)
  build=${2:?build folder}
  DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /opt/talvik >/dev/null
  check_prefix "$scratch/destdir/opt/talvik" bin yes
  ;;
package)
  package=${2:?package file}
  [ "$(dpkg-deb --field "$package" Package)" = talvik ] || fail "the package is not named talvik"
  [ "$(dpkg-deb --field "$package" Version)" = "$version" ] || fail "the package version is not $version"
  [ "$(dpkg-deb --field "$package" Section)" = games ] || fail "the package is not in section games"
  depends=$(dpkg-deb --field "$package" Depends)
  for library in libc6 libstdc++6; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
  done
  architecture=$(dpkg-deb --field "$package" Architecture)
  runs=no
  [ "$architecture" = "$(dpkg --print-architecture)" ] && runs=yes
  dpkg-deb --extract "$package" "$scratch/root"
  check_prefix "$scratch/root/usr" games "$runs"
  [ -f "$scratch/root/usr/share/doc/talvik/changelog.gz" ] || fail "the Debian changelog is missing"
  grep -q "^License: GPL-3+" "$scratch/root/usr/share/doc/talvik/copyright" ||
    fail "the copyright file does not carry the GPL-3.0-or-later licence"
  if command -v lintian >/dev/null; then
    lintian_report=$(lintian --tag-display-limit 0 "$package" 2>/dev/null || true)
    if [ -n "$lintian_report" ]; then echo "$lintian_report"; fi
    if grep -q '^E: ' <<<"$lintian_report"; then fail "lintian reports errors"; fi
  else
    echo "check-install: lintian is not installed (apt-get install lintian); the package is not linted"
  fi
  ;;
*)
  fail "usage: check-install.sh install <build folder> | package <talvik_*.deb>"
  ;;
esac
