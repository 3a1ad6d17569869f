#!/usr/bin/env bash
# Builds the engine and runs the whole test suite: every test in the default
# Release build (the deep perft counts, the search signature and the games
# through polyglot included), the installation and the Debian package, the
# unit, end-to-end, client and soak tests again under AddressSanitizer +
# UndefinedBehaviorSanitizer, the tests of shared tables and the soak games
# under ThreadSanitizer, each fuzz target for a minute, and the WebAssembly
# build with its analysis page. The last line says that every step passed, or
# names the step that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The step under way, named by the closing line when it fails.
step="the source formatting"
trap 'status=$?; [ "$status" -eq 0 ] || echo "FAILED: $step (exit status $status)" >&2' EXIT

# Cheap checks first: the sources as .clang-format lays them out.
./scripts/check-format.sh

# Every build of this command treats compiler warnings as errors: CMake reads
# the variable when it configures the builds made here, the fuzz targets, the
# ports and the WebAssembly build.
export KESTROW_WERROR=ON

step="the Release build and its tests"

# The build folder may be shared with the engine-only build, so the tests are
# switched on explicitly.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# What users install: the build installed into a scratch prefix, and the
# Debian package, which comes from a portable build of its own.
step="the installation check"
./scripts/check-install.sh install build
step="the Debian package and its check"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DKESTROW_PORTABLE=ON -DBUILD_TESTING=OFF
cmake --build build-package -j "$jobs"
rm -f build-package/talvik_*.deb
(cd build-package && cpack -G DEB)
./scripts/check-install.sh package build-package/talvik_*.deb

# This build indexes the slider tables by magic multiplication, so that the
# tests cover both ways of indexing them.
step="the AddressSanitizer and UndefinedBehaviorSanitizer build and its tests"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKESTROW_SANITIZE=address,undefined -DKESTROW_PEXT=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE deep

# The tests of what search threads share, and the soak games, run once more
# under ThreadSanitizer, which stops the run at its first report.
step="the ThreadSanitizer build and its tests"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DKESTROW_SANITIZE=thread
cmake --build build-tsan -j "$jobs" --target unit_tests soak_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -R 'Concurrency' --no-tests=error --output-on-failure
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -L soak --no-tests=error --output-on-failure

# The fuzz targets, a minute each from the seed corpus (clang and libFuzzer).
step="the fuzz targets (they need clang and libclang-rt-dev)"
./scripts/run-fuzz.sh 60

# The WebAssembly build in Node and the analysis page in headless Chromium.
step="the WebAssembly build and its page (they need emscripten, Chromium and npm)"
./scripts/run-web-tests.sh

echo "All test steps passed: Release tests, installation, Debian package, sanitizer builds, fuzzing and the WebAssembly build."
