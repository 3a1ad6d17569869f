#!/usr/bin/env bash
# Checks what a user gets from an installation: "cmake --install" of a build
# folder into a scratch prefix under DESTDIR, and the files of a Debian
# package. Either must hold the engine, which answers "uci" with the package's
# version, its three tools, a manual page that man renders without a warning,
# the README and the polyglot example.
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
  local prefix=$1
  for program in kestrow kestrow-perft kestrow-evalbench kestrow-searchbench; do
    [ -x "$prefix/bin/$program" ] || fail "$prefix/bin/$program is missing"
  done
  local reply
  reply=$(printf 'uci\nquit\n' | "$prefix/bin/kestrow")
  grep -qx "id name Talvik $version" <<<"$reply" || fail "kestrow does not report version $version"
  grep -qx uciok <<<"$reply" || fail "kestrow does not answer uci"

  local page=$prefix/share/man/man6/kestrow.6.gz
  [ -f "$page" ] || fail "$page is missing"
  local warnings
  warnings=$(MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
  MANWIDTH=80 man -l "$page" | grep -q "kestrow - the Talvik chess engine" ||
    fail "the manual page does not render"

  for document in README.md examples/kestrow-polyglot.ini; do
    [ -f "$prefix/share/doc/talvik/$document" ] || fail "share/doc/talvik/$document is missing"
  done
  echo "check-install: $prefix holds a working kestrow $version, its tools, manual page and documents"
}

case "${1:-}" in
install)
  build=${2:?build folder}
  DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /opt/talvik >/dev/null
  check_prefix "$scratch/destdir/opt/talvik"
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
  dpkg-deb --extract "$package" "$scratch/root"
  check_prefix "$scratch/root/usr"
  ;;
*)
  fail "usage: check-install.sh install <build folder> | package <talvik_*.deb>"
  ;;
esac
