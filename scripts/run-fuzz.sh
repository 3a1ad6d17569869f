#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds
# (default 60), starting from the seed corpus in fuzz/corpus. New inputs go to
# a scratch corpus, so the repository's seeds stay as they are; a target with a
# dictionary (fuzz/<target>.dict) is given it. A finding stops the run with the
# input that caused it written to the fuzz output folder; an input that runs
# for more than 30 seconds counts as a finding (a hang). KESTROW_WERROR=ON in
# the environment makes compiler warnings errors, as in the test command.
#   scripts/run-fuzz.sh [seconds] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fen_moves_fuzz book_fuzz command_loop_fuzz)
hang_seconds=30

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROW_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

output=build-fuzz/findings
mkdir -p "$output"
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target%_fuzz}
  scratch=$(mktemp -d)
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  echo "== $target for $seconds s"
  ./build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout="$hang_seconds" -print_final_stats=1 "${dictionary[@]}" \
    -artifact_prefix="$output/$target-" "$scratch" "$seeds" 2>&1 | grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)'
  rm -rf "$scratch"
done
