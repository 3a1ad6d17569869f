#!/usr/bin/env bash
# Nodes per processor second of the WebAssembly engine (node web/uci.mjs)
# against the native portable build, one thread each, on the benchmark
# positions, through scripts/compare-nps.sh: its last lines give the ratio
# of the WebAssembly build's speed to the native one's.
#   [ROUNDS=n] scripts/compare-wasm-nps.sh [movetime-ms]
# Builds what is missing: build-portable/ (-DKESTROW_PORTABLE=ON) and web/dist/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ ! -x $root/build-portable/kestrow ]]; then
  cmake -S "$root" -B "$root/build-portable" -DCMAKE_BUILD_TYPE=Release -DKESTROW_PORTABLE=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$root/build-portable" -j 2 --target kestrow
fi
[[ -f $root/web/dist/kestrow-mt.wasm ]] || "$root/scripts/build-web.sh"
exec "$root/scripts/compare-nps.sh" "${1:-1000}" "node $root/web/uci.mjs" "$root/build-portable/kestrow"
