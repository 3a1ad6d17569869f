#!/usr/bin/env bash
# Builds the release files into release/ from a clean checkout of the
# committed tree (HEAD): the source tarball, the Debian packages for amd64 and
# arm64 (checked with scripts/check-install.sh, lintian included), and a zip
# for Windows x86-64 with kestrow.exe, the tools, the README, the licence and
# the manual pages as HTML. Needs cmake, g++, g++-aarch64-linux-gnu,
# g++-mingw-w64-x86-64-posix, dpkg-dev, mandoc, man-db and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
version=$(sed -n 's/.*ENGINE_VERSION = "\([0-9.]*\)".*/\1/p' src/frontend/identity.h)
release=$PWD/release
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: uncommitted changes are left out; the release is built from HEAD" >&2
fi
rm -rf "$release"
mkdir -p "$release"

# The source tarball, which is also the clean checkout every build starts from.
tarball=$release/talvik-$version.tar.gz
git archive --format=tar.gz --prefix="talvik-$version/" -o "$tarball" HEAD
tar -xzf "$tarball" -C "$scratch"
source=$scratch/talvik-$version

# configure <folder> [cmake arguments...]: a Release build for other machines, without tests.
configure() {
  local folder=$1
  shift
  cmake -S "$source" -B "$scratch/$folder" -DCMAKE_BUILD_TYPE=Release -DKESTROW_PORTABLE=ON \
    -DBUILD_TESTING=OFF "$@" >/dev/null
}

# The Debian packages: programs in /usr/games, as Debian's chess engines.
for architecture in amd64 arm64; do
  toolchain=()
  [ "$architecture" = arm64 ] &&
    toolchain=(-DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/aarch64-linux-gnu.cmake")
  configure "deb-$architecture" "${toolchain[@]}"
  cmake --build "$scratch/deb-$architecture" -j "$jobs"
  (cd "$scratch/deb-$architecture" && cpack -G DEB >/dev/null)
  package=$scratch/deb-$architecture/talvik_${version}_$architecture.deb
  ./scripts/check-install.sh package "$package"
  cp "$package" "$release/"
done

# The Windows zip: a folder with the static executables and the documents in
# names and line endings a Windows user opens directly.
configure windows -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/x86_64-w64-mingw32.cmake"
cmake --build "$scratch/windows" -j "$jobs" --target kestrow kestrow-perft kestrow-evalbench kestrow-searchbench
folder=$scratch/zip/talvik-$version-windows-x86-64
mkdir -p "$folder"
cp "$scratch"/windows/*.exe "$folder/"
x86_64-w64-mingw32-strip "$folder"/*.exe
sed 's/$/\r/' "$source/README.md" >"$folder/README.md"
sed 's/$/\r/' "$source/LICENSE" >"$folder/LICENSE.txt"
for page in "$source"/dist/*.6; do
  mandoc -T html "$page" >"$folder/$(basename "$page" .6).html"
done
(cd "$scratch/zip" && cmake -E tar cf "$release/talvik-$version-windows-x86-64.zip" --format=zip "talvik-$version-windows-x86-64")

ls -l "$release"
echo "release: the files for $version are in release/"
