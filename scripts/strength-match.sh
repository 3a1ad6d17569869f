#!/bin/sh
# One match of the README's strength table, under its conditions: 10 seconds a
# game plus 0.1 a move, the match runner's balanced openings, adjudication,
# books off, 32 MB tables. Against a Debian opponent the engine plays with one
# thread and without pondering; "defaults" plays it at the defaults of a
# two-core machine (Threads 2, Minimum Split Depth 4, pondering; the first two
# are set, since their defaults follow the processor count) against Toga II,
# which ponders too.
#   scripts/strength-match.sh toga2|gnuchess|ethereal|defaults [runner options]
# Runner options follow, for example: --games 200 --seed 41 --pgn toga.pgn
# KESTROW (default build/kestrow) chooses the engine, MATCH_DIR (default
# ../shared/match, after "npm ci" there) the runner.
set -eu

usage="usage: $0 toga2|gnuchess|ethereal|defaults [runner options]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
opponent=$1
shift

root=$(cd "$(dirname "$0")/.." && pwd)
match_dir=${MATCH_DIR:-$root/../shared/match}
one_thread="option.Threads=1 option.Hash=32 option.Ponder=false option.OwnBook=false"
toga="/usr/games/toga2 option.Hash=32 option.OwnBook=false"
ponder=

case $opponent in
  toga2) settings=$one_thread rival=$toga ;;
  gnuchess) settings=$one_thread rival="/usr/games/gnuchess --uci option.Hash=32 option.OwnBook=false" ;;
  ethereal) settings=$one_thread rival="/usr/games/ethereal-chess option.Threads=1 option.Hash=32" ;;
  defaults) settings="option.Threads=2 'option.Minimum Split Depth=4' option.OwnBook=false" rival=$toga ponder=--ponder ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
engine=$(realpath "${KESTROW:-$root/build/kestrow}")

exec node "$match_dir/match.mjs" --engine1 "$engine $settings" --engine2 "$rival" \
  --tc 10+0.1 --openings "$match_dir/openings.fen" --adjudicate $ponder "$@"
