#!/usr/bin/env bash
# The browser build's tests: builds web/dist and the WebAssembly tools, then
# runs the Node tests of web/tests (perft counts and the search signature in
# WebAssembly; node web/uci.mjs in conversations; the package packed,
# installed into a scratch project and run there; the analysis page in
# headless Chromium). Skipped with a message where emscripten is missing; the
# tests in Chromium skip themselves where it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v emcc >/dev/null; then
  echo "web tests skipped: emscripten is not installed (apt-get install emscripten)"
  exit 0
fi
"$root/scripts/build-web.sh"
node --test "$root"/web/tests/*.test.mjs
