#!/usr/bin/env bash
# One match of the README's strength table, under its conditions: 10 seconds a
# game plus 0.1 a move, the balanced openings of scripts/balanced-openings.fen
# (each played once with either colour, in an order drawn from the seed),
# adjudication (a win once both engines see ten pawns or more for five moves
# each, a draw after move 40 once both see at most 0.1 pawn for eight moves
# each), books off, 32 MB tables, one game at a time. Against a Debian opponent
# the engine plays with one thread and without pondering; "defaults" plays it
# at the defaults of a two-core machine (Threads 2, Minimum Split Depth 4, both
# set since their defaults follow the processor count; pondering) against a
# pondering Toga II.
#
# The games are played by a tournament manager found on PATH: fastchess, or
# cutechess-cli where fastchess is missing (FASTCHESS or CUTECHESS name a
# program elsewhere). fastchess cannot let engines ponder, so "defaults" needs
# cutechess-cli.
#   scripts/strength-match.sh toga2|gnuchess|ethereal|defaults [--games N] [--seed N] [--pgn FILE] [manager options]
# Manager options are passed on as they are. KESTROW (default build/kestrow)
# chooses the engine.
set -euo pipefail

usage="usage: $0 toga2|gnuchess|ethereal|defaults [--games N] [--seed N] [--pgn FILE] [manager options]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
opponent=$1
shift

games=200
seed=1
pgn=
passed=()
while [ $# -gt 0 ]; do
    case $1 in
    --games) games=${2:?$usage}; shift 2 ;;
    --seed) seed=${2:?$usage}; shift 2 ;;
    --pgn) pgn=${2:?$usage}; shift 2 ;;
    *) passed+=("$1"); shift ;;
    esac
done
if ! [[ $games =~ ^[0-9]+$ ]] || [ "$games" -lt 2 ] || [ $((games % 2)) -ne 0 ]; then
    echo "$0: --games takes an even number of games, at least 2" >&2
    exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
openings=$root/scripts/balanced-openings.fen
engine=$(realpath "${KESTROW:-$root/build/kestrow}")
[ -x "$engine" ] || { echo "$0: no engine at $engine: build it first (see the README)" >&2; exit 1; }

manager=
if [ -n "${FASTCHESS:-}" ]; then
    manager=fastchess program=$FASTCHESS
elif [ -n "${CUTECHESS:-}" ]; then
    manager=cutechess program=$CUTECHESS
elif program=$(command -v fastchess); then
    manager=fastchess
elif program=$(command -v cutechess-cli); then
    manager=cutechess
fi
if [ -z "$manager" ]; then
    cat >&2 <<'EOF'
strength-match.sh: no tournament manager found: neither fastchess nor cutechess-cli is on PATH.
fastchess (MIT licence) builds from its source with a C++17 compiler:
    git clone https://github.com/Disservin/fastchess && make -C fastchess -j
then put fastchess/fastchess on PATH, or name it: FASTCHESS=/path/to/fastchess scripts/strength-match.sh ...
EOF
    exit 1
fi

# Each engine as its words: the program, its arguments, its options, pondering.
toga=(cmd=/usr/games/toga2 name=toga2 option.Hash=32 option.OwnBook=false)
one_thread=(option.Threads=1 option.Hash=32 option.Ponder=false option.OwnBook=false)
ponder=
case $opponent in
toga2) ours=("${one_thread[@]}") rival=("${toga[@]}") ;;
gnuchess) ours=("${one_thread[@]}") rival=(cmd=/usr/games/gnuchess name=gnuchess args=--uci option.Hash=32 option.OwnBook=false) ;;
ethereal) ours=("${one_thread[@]}") rival=(cmd=/usr/games/ethereal-chess name=ethereal option.Threads=1 option.Hash=32) ;;
defaults) ours=(option.Threads=2 "option.Minimum Split Depth=4" option.OwnBook=false) rival=("${toga[@]}") ponder=yes ;;
*) echo "$usage" >&2; exit 2 ;;
esac
ours=(cmd="$engine" name=talvik "${ours[@]}")

pgn_words=()
if [ "$manager" = fastchess ]; then
    [ -z "$ponder" ] || { echo "$0: fastchess does not let engines ponder: the defaults match needs cutechess-cli" >&2; exit 2; }
    [ -z "$pgn" ] || pgn_words=(-pgnout "file=$pgn")
else
    # cutechess-cli names the protocol, spells one argument arg=, and ponders on request.
    ours+=(proto=uci ${ponder:+ponder})
    rival=("${rival[@]/#args=/arg=}" proto=uci ${ponder:+ponder})
    [ -z "$pgn" ] || pgn_words=(-pgnout "$pgn")
fi

exec "$program" -engine "${ours[@]}" -engine "${rival[@]}" -each tc=10+0.1 \
    -openings "file=$openings" format=epd order=random -srand "$seed" \
    -rounds $((games / 2)) -games 2 -repeat -concurrency 1 \
    -draw movenumber=40 movecount=8 score=10 -resign movecount=5 score=1000 twosided=true \
    "${pgn_words[@]}" "${passed[@]}"
