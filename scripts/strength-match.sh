#!/usr/bin/env bash
# One match of the README's strength table, under its conditions: 10 seconds a
# game plus 0.1 a move, the balanced openings of scripts/balanced-openings.fen
# (each played once with either colour, in an order drawn from the seed),
# adjudication (a win once both engines see ten pawns or more for five moves
# each, a draw after move 40 once both see at most 0.1 pawn for eight moves
# each), books off, one game at a time. Against a Debian opponent the engine
# plays with one thread, 32 MB tables and without pondering; "defaults" plays
# it at the defaults of a two-core machine (Threads 2, Minimum Split Depth 4,
# both set since their defaults follow the processor count; pondering) against
# a pondering Toga II.
#
# "threads" plays the engine with N threads (8 unless --threads says) against
# itself with one, "ethereal-threads" the same for Ethereal: 64 MB tables, no
# pondering, and each side held by taskset to processors of its own, the many
# threads on the first N processors this script may use and the one thread on
# the next, so the script needs N + 1 of them. The other options keep their
# defaults, which follow the N processors the many threads see.
#
# The games are played by a tournament manager found on PATH: fastchess, or
# cutechess-cli where fastchess is missing (FASTCHESS or CUTECHESS name a
# program elsewhere). fastchess cannot let engines ponder, so "defaults" needs
# cutechess-cli.
#   scripts/strength-match.sh toga2|gnuchess|ethereal|defaults|threads|ethereal-threads
#       [--games N] [--seed N] [--pgn FILE] [--threads N] [manager options]
# Manager options are passed on as they are. KESTROW (default build/kestrow)
# chooses the engine.
set -euo pipefail

usage="usage: $0 toga2|gnuchess|ethereal|defaults|threads|ethereal-threads [--games N] [--seed N] [--pgn FILE] [--threads N] [manager options]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
opponent=$1
shift

games=200
seed=1
pgn=
threads=8
passed=()
while [ $# -gt 0 ]; do
    case $1 in
    --games) games=${2:?$usage}; shift 2 ;;
    --seed) seed=${2:?$usage}; shift 2 ;;
    --pgn) pgn=${2:?$usage}; shift 2 ;;
    --threads) threads=${2:?$usage}; shift 2 ;;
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

# Each engine as the program and arguments that start it, and its other words:
# name, options, pondering.
toga=(name=toga2 option.Hash=32 option.OwnBook=false)
one_thread=(name=talvik option.Threads=1 option.Hash=32 option.Ponder=false option.OwnBook=false)
ours_run=("$engine")
ponder=
case $opponent in
toga2) ours=("${one_thread[@]}") rival_run=(/usr/games/toga2) rival=("${toga[@]}") ;;
gnuchess) ours=("${one_thread[@]}") rival_run=(/usr/games/gnuchess --uci) rival=(name=gnuchess option.Hash=32 option.OwnBook=false) ;;
ethereal) ours=("${one_thread[@]}") rival_run=(/usr/games/ethereal-chess) rival=(name=ethereal option.Threads=1 option.Hash=32) ;;
defaults) ours=(name=talvik option.Threads=2 "option.Minimum Split Depth=4" option.OwnBook=false) rival_run=(/usr/games/toga2) rival=("${toga[@]}") ponder=yes ;;
threads | ethereal-threads)
    if ! [[ $threads =~ ^[0-9]+$ ]] || [ "$threads" -lt 2 ]; then
        echo "$0: --threads takes a count of at least 2" >&2
        exit 2
    fi
    mapfile -t allowed < <(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)), sep="\n")')
    if [ "${#allowed[@]}" -le "$threads" ]; then
        echo "$0: $threads threads against one need $((threads + 1)) processors; this process may use ${#allowed[@]}" >&2
        exit 2
    fi
    many=$(IFS=,; echo "${allowed[*]:0:threads}")
    one=${allowed[threads]}
    if [ "$opponent" = threads ]; then
        side=$engine name=talvik both=(option.Hash=64 option.Ponder=false option.OwnBook=false)
    else
        side=/usr/games/ethereal-chess name=ethereal both=(option.Hash=64)
    fi
    ours_run=(taskset -c "$many" "$side") ours=("name=$name-${threads}t" option.Threads="$threads" "${both[@]}")
    rival_run=(taskset -c "$one" "$side") rival=("name=$name-1t" option.Threads=1 "${both[@]}")
    ;;
*) echo "$usage" >&2; exit 2 ;;
esac

# The words that start a program with its arguments, a word a line: fastchess
# takes the arguments as one args= word, cutechess-cli as an arg= word each.
command_words() {
    echo "cmd=$1"
    shift
    [ $# -gt 0 ] || return 0
    if [ "$manager" = fastchess ]; then echo "args=$*"; else printf 'arg=%s\n' "$@"; fi
}
mapfile -t ours_words < <(command_words "${ours_run[@]}")
mapfile -t rival_words < <(command_words "${rival_run[@]}")
ours=("${ours_words[@]}" "${ours[@]}")
rival=("${rival_words[@]}" "${rival[@]}")

pgn_words=()
if [ "$manager" = fastchess ]; then
    [ -z "$ponder" ] || { echo "$0: fastchess does not let engines ponder: the defaults match needs cutechess-cli" >&2; exit 2; }
    [ -z "$pgn" ] || pgn_words=(-pgnout "file=$pgn")
else
    # cutechess-cli names the protocol and ponders on request.
    ours+=(proto=uci ${ponder:+ponder})
    rival+=(proto=uci ${ponder:+ponder})
    [ -z "$pgn" ] || pgn_words=(-pgnout "$pgn")
fi

exec "$program" -engine "${ours[@]}" -engine "${rival[@]}" -each tc=10+0.1 \
    -openings "file=$openings" format=epd order=random -srand "$seed" \
    -rounds $((games / 2)) -games 2 -repeat -concurrency 1 \
    -draw movenumber=40 movecount=8 score=10 -resign movecount=5 score=1000 twosided=true \
    "${pgn_words[@]}" "${passed[@]}"
