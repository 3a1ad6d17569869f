#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the engine, its tools,
# the fuzz targets and the tests, and fails on any finding. The compile
# commands come from a clang configuration in build-tidy (nothing is built).
# About ten minutes of processor time.
#   scripts/run-clang-tidy.sh [file ...]   (every C++ source file by default)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v run-clang-tidy >/dev/null ||
    { echo "run-clang-tidy.sh: clang-tidy not found (apt-get install clang-tidy)" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S . -B build-tidy -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DKESTROW_FUZZ=ON \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
if (( $# > 0 )); then
    files=("$@")
else
    files=("$PWD/(src|tools|fuzz|tests)/")
fi
# This run-clang-tidy has no -warnings-as-errors: a finding is a line with
# "warning:" or "error:", which fails the run.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
run-clang-tidy -p build-tidy -j "$(nproc)" -quiet "${files[@]}" >"$report" 2>&1 || true
grep -vE '^[0-9]+ warnings( and [0-9]+ errors?)? generated\.$|^clang-tidy-[0-9]+ .* -quiet ' "$report" || true
if grep -qE '(warning|error): ' "$report"; then
    echo "clang-tidy: findings above" >&2
    exit 1
fi
echo "clang-tidy: no findings"
