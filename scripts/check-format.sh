#!/usr/bin/env bash
# Checks that the C++ sources (src, tests, tools, fuzz, web/glue) are laid out
# as .clang-format says; prints each difference and fails on any. To apply the
# layout:  scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null ||
    { echo "check-format.sh: clang-format not found (apt-get install clang-format)" >&2; exit 1; }

mapfile -t sources < <(find src tests tools fuzz web/glue -name '*.h' -o -name '*.cpp' | sort)
if [[ ${1:-} == --fix ]]; then
    clang-format -i "${sources[@]}"
else
    clang-format --dry-run --Werror "${sources[@]}"
    echo "format: ${#sources[@]} files as .clang-format lays them out"
fi
