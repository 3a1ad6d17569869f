#!/usr/bin/env bash
# Builds the engine for the browser and for Node with emscripten, and the
# analysis page, into web/dist/:
#   kestrow-mt.js/.wasm/.worker.js  the engine with threads (SharedArrayBuffer:
#                                   Node, and pages served cross-origin isolated)
#   kestrow-st.js/.wasm             the engine on one thread, for pages that
#                                   are not isolated
#   index.mjs, node.mjs, ...        what starts it and speaks UCI with it, in
#                                   a page (in engine-worker.js) or in Node
#   index.html, page.js, ...        the analysis page
# and the measuring tools kestrow-perft.js and kestrow-searchbench.js, run by
# Node, into build-wasm/.
#   scripts/build-web.sh [--tools-only]
# KESTROW_WERROR=ON in the environment makes compiler warnings errors, as in
# the test command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v emcc >/dev/null || { echo "build-web.sh: emcc not found (apt-get install emscripten)" >&2; exit 1; }
# Debian's emscripten runs its helpers with the system Node, which finds their
# modules only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
build=$root/build-wasm
dist=$root/web/dist
jobs=${JOBS:-2}

# What web/src calls: Module.kestrowInput (web/glue/host_input.js, which
# copies the input's bytes with malloc and free), and main through ccall. The
# engine's lines come back through Module.kestrowOutput (web/glue/host_output.cpp).
# web/glue/processor_count.js counts the processors the process may use.
exports=(-sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=ccall)
glue=("$root/web/glue/host_input.cpp" "$root/web/glue/host_output.cpp" --post-js "$root/web/glue/host_input.js"
  --js-library "$root/web/glue/processor_count.js")
# Memory grows on demand up to what 32-bit WebAssembly addresses, so that the
# Hash option can go as far as the browser gives memory; an allocation that
# fails gets the engine's usual answer. The seven helper threads start with
# the engine, so their workers are made before main runs.
# No -msimd128: it made the search slower (README, "In the browser").
memory_flags=(-sALLOW_MEMORY_GROWTH -sMAXIMUM_MEMORY=4GB)
thread_flags=(-pthread -sPTHREAD_POOL_SIZE=8 -sDEFAULT_PTHREAD_STACK_SIZE=8MB)

emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTROW_PORTABLE=ON -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="-pthread" \
  -DCMAKE_EXE_LINKER_FLAGS="${memory_flags[*]} ${thread_flags[*]} -sEXIT_RUNTIME -sENVIRONMENT=node,worker" >/dev/null
cmake --build "$build" -j "$jobs" --target talvik kestrow-perft kestrow-searchbench
[[ ${1:-} == --tools-only ]] && exit 0

# The engine for pages and Node: a factory (createKestrow) whose main runs on
# a thread of its own, so that the thread that loaded it stays free to hand
# over input while a search runs.
mkdir -p "$dist"
em++ -std=c++20 -O3 -DNDEBUG -I"$root/src" "${thread_flags[@]}" "${memory_flags[@]}" \
  -sPROXY_TO_PTHREAD -sEXIT_RUNTIME -sMODULARIZE -sEXPORT_NAME=createKestrow \
  -sENVIRONMENT=web,worker,node "${exports[@]}" \
  "$root/src/frontend/main.cpp" "${glue[@]}" "$build/libtalvik.a" \
  -o "$dist/kestrow-mt.js" 2> >(grep -v mem-growth >&2)
# The one-thread engine: its library again, without shared memory, and its
# main on the worker's own thread, which gives its event loop a turn when it
# waits for input and now and then during a search (web/glue/event_loop_yield.cpp).
# Asyncify lets it unwind and resume its stack there; functions that can be on
# the stack then carry the cost, and evaluate and operator new are left out:
# they are hot and never wait (their calls through pointers made them look as
# if they might).
emcmake cmake -S "$root" -B "$build-st" -DCMAKE_BUILD_TYPE=Release -DKESTROW_PORTABLE=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build-st" -j "$jobs" --target talvik
em++ -std=c++20 -O3 -DNDEBUG -I"$root/src" "${memory_flags[@]}" \
  -sASYNCIFY "-sASYNCIFY_REMOVE=['evaluate*','operator new*']" \
  -sMODULARIZE -sEXPORT_NAME=createKestrow -sINVOKE_RUN=0 \
  -sENVIRONMENT=web,worker,node "${exports[@]}" \
  "$root/src/frontend/main.cpp" "${glue[@]}" "$root/web/glue/event_loop_yield.cpp" \
  "$build-st/libtalvik.a" -o "$dist/kestrow-st.js" 2> >(grep -v mem-growth >&2)
cp "$root"/web/src/* "$dist/"
# Inside dist/ the emscripten output is CommonJS, whatever web/ says.
echo '{ "type": "commonjs" }' > "$dist/package.json"

# The page: its libraries bundled from web/node_modules (npm ci in web/).
cd "$root/web"
[[ -d node_modules ]] || npm ci --no-audit --no-fund
./node_modules/.bin/esbuild page/app.mjs --bundle --format=esm --minify --external:'node:*' \
  --outfile="$dist/page.js" --log-level=warning
cp page/index.html page/style.css "$dist/"
mkdir -p "$dist/assets/pieces"
cp node_modules/cm-chessboard/assets/chessboard.css "$dist/assets/"
cp node_modules/cm-chessboard/assets/pieces/standard.svg "$dist/assets/pieces/"
