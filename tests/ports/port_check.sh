#!/usr/bin/env bash
# Checks a cross-built port of the engine on this machine: the Windows build
# under Wine, the 64-bit ARM build under qemu. Exits 77 (skipped) with a
# message when the cross compiler or the emulator is missing.
#
#   port_check.sh windows|arm64 build <build folder>
#   port_check.sh windows|arm64 conversation <build folder> <native kestrow>
#   port_check.sh windows|arm64 odd-bytes <build folder> <odd_bytes_tests>
#   port_check.sh windows|arm64 perft <build folder>
#   port_check.sh windows|arm64 signature <build folder> <signature nodes>
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
port=${1:?windows or arm64}
check=${2:?check}
folder=$(realpath -m "${3:?build folder}")

case "$port" in
windows)
  compiler=x86_64-w64-mingw32-g++-posix
  toolchain=x86_64-w64-mingw32.cmake
  wine=$(command -v wine64 || command -v wine || true)
  emulator=("$wine")
  suffix=.exe
  packages="g++-mingw-w64-x86-64-posix wine"
  # A Wine prefix of the build's own, made on the first run, and no Wine chatter.
  export WINEPREFIX=$folder/wine-prefix WINEDEBUG=-all
  ;;
arm64)
  compiler=aarch64-linux-gnu-g++
  toolchain=aarch64-linux-gnu.cmake
  emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
  suffix=
  packages="g++-aarch64-linux-gnu qemu-user"
  ;;
*)
  echo "port_check: unknown port $port" >&2
  exit 2
  ;;
esac

if ! command -v "$compiler" >/dev/null || ! command -v "${emulator[0]}" >/dev/null; then
  echo "the $port tools are not installed (apt-get install $packages); the $port build is not checked"
  exit 77
fi

run_port() {
  local program=$1
  shift
  "${emulator[@]}" "$folder/$program$suffix" "$@"
}

# The fields that vary with the speed of the machine.
without_timing() {
  sed -E -e 's/\r$//' -e 's/ (time|nps|hashfull) [0-9]+//g'
}

# The defaults that follow the processor count, which the two sides count
# differently where the test runs on some of the machine's processors
# (taskset): Wine counts those the process may run on, Linux all that are online.
without_processor_defaults() {
  sed -E 's/^(option name (Threads|Minimum Split Depth) type spin default) [0-9]+/\1 (processors)/'
}

# One UCI conversation: start-up, a search to a fixed depth after moves, and
# an infinite search that reaches the depth limit (a mate in one) and answers
# only at "stop". Each command waits for the reply it depends on.
converse() {
  local line
  coproc ENGINE { "$@" 2>&1; }
  # The descriptors are kept: bash forgets the coprocess's once it ends.
  local pid=$ENGINE_PID to_engine from_engine
  exec {to_engine}>&"${ENGINE[1]}" {from_engine}<&"${ENGINE[0]}"
  send() { printf '%s\n' "$1" >&"$to_engine"; }
  until_line() {
    while IFS= read -r -t 120 line <&"$from_engine"; do
      printf '%s\n' "$line"
      [[ ${line%$'\r'} =~ $1 ]] && return 0
    done
    echo "no line matching $1 came" >&2
    return 1
  }
  send uci
  until_line '^uciok$'
  send 'setoption name Threads value 1'
  send isready
  until_line '^readyok$'
  send 'position startpos moves e2e4 e7e5 g1f3 b8c6'
  send 'go depth 7'
  until_line '^bestmove '
  send 'position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1'
  send 'go infinite'
  until_line '^info depth 100 '
  send stop
  until_line '^bestmove '
  send quit
  wait "$pid"
  exec {to_engine}>&- {from_engine}<&-
}

case "$check" in
build)
  cmake -S "$source_dir" -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchains/$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKESTROW_LTO=OFF >/dev/null
  cmake --build "$folder" -j "${PORT_BUILD_JOBS:-1}" --target kestrow kestrow-perft kestrow-searchbench
  if [ "$port" = windows ]; then
    # Only system libraries: the executable runs with no DLL beside it.
    x86_64-w64-mingw32-objdump -p "$folder/kestrow.exe" | sed -n 's/^\tDLL Name: //p' | grep -viE '^(kernel32|msvcrt)\.dll$' &&
      { echo "kestrow.exe needs DLLs of its own" >&2; exit 1; }
    # The prefix is made once, before any check is timed.
    "$wine" wineboot --init >/dev/null 2>&1 || true
  fi
  ;;
conversation)
  native=${4:?native kestrow}
  converse "$native" | without_timing | without_processor_defaults >"$folder/conversation-native.txt"
  converse "${emulator[@]}" "$folder/kestrow$suffix" | without_timing | without_processor_defaults \
    >"$folder/conversation-$port.txt"
  diff -u "$folder/conversation-native.txt" "$folder/conversation-$port.txt"
  echo "port_check: the $port build answers the conversation as the native build does"
  ;;
odd-bytes)
  # The conversations with odd bytes in their input, answered as the native
  # build answers them (tests/e2e/odd_bytes/conversations.txt); the test
  # program starts the port by the emulator's path.
  "${4:?odd_bytes_tests}" --gtest_brief=1 "$(command -v "${emulator[0]}")" "${emulator[@]:1}" "$folder/kestrow$suffix"
  ;;
perft)
  # Published counts: standard positions, en passant and castling cases, Chess960.
  status=0
  while read -r depth expected fen; do
    got=$(run_port kestrow-perft "$depth" "$fen" | sed -n 's/^\([0-9]*\) nodes.*/\1/p')
    if [ "$got" != "$expected" ]; then
      echo "perft $depth of $fen: $got, expected $expected" >&2
      status=1
    fi
  done <<'COUNTS'
4 197281 rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1
3 97862 r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
4 43238 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1
3 9467 r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1
3 62379 rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8
3 12189 bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9
COUNTS
  [ "$status" = 0 ] && echo "port_check: the $port build gives the published perft counts"
  exit "$status"
  ;;
signature)
  nodes=${4:?signature nodes}
  last=$(run_port kestrow-searchbench | tail -n 1 | tr -d '\r')
  echo "$last"
  [[ $last =~ ^$nodes\ nodes ]] || { echo "the $port build's search signature is not $nodes" >&2; exit 1; }
  ;;
*)
  echo "port_check: unknown check $check" >&2
  exit 2
  ;;
esac
