#!/usr/bin/env bash
# A profile-guided build of the engine and its tools in one folder: an
# instrumented build, a training search (the benchmark positions to a fixed
# depth, with one thread and with two), then the build optimised from what
# the training counted. The search itself is unchanged: the same nodes, the
# same moves, only faster code.
#   [PGO_RUNNER="wine"|"qemu-aarch64 -L /usr/aarch64-linux-gnu"] [PGO_DEPTH=n] \
#     scripts/build-pgo.sh <build folder> [cmake arguments...]
# PGO_RUNNER runs the training programs of a cross build; PGO_DEPTH is the
# training depth (default 10). With clang (CXX=clang++), llvm-profdata merges
# the profile.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: scripts/build-pgo.sh <build folder> [cmake arguments...]" >&2; exit 2; }
folder=$1
shift
depth=${PGO_DEPTH:-10}
jobs=$(nproc)
read -r -a runner <<<"${PGO_RUNNER:-}"

cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKESTROW_PGO=generate "$@"
profile=$(sed -n 's/^KESTROW_PGO_DIR:PATH=//p' "$folder/CMakeCache.txt")
rm -rf "$profile"
cmake --build "$folder" -j "$jobs" --target kestrow-searchbench

# The training: the program finds its executable's folder by itself; a
# cross build's runner starts it.
bench=$(find "$folder" -maxdepth 1 -name 'kestrow-searchbench*' -type f -perm -u+x | head -1)
"${runner[@]}" "$bench" "$depth" >/dev/null
"${runner[@]}" "$bench" --threads 2 "$depth" >/dev/null
# clang's raw profiles are merged into the one file its optimised build reads.
if compgen -G "$profile/*.profraw" >/dev/null; then
  profdata=$(compgen -c llvm-profdata | sort -V | tail -1)
  "$profdata" merge -o "$profile/merged.profdata" "$profile"/*.profraw
fi

cmake -S "$root" -B "$folder" -DKESTROW_PGO=use "$@"
cmake --build "$folder" -j "$jobs"
echo "build-pgo: the profile-guided build is in $folder"
