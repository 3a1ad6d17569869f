#!/usr/bin/env bash
# Nodes per second of UCI engines on the fifteen benchmark positions: each
# engine, with one thread and its book off, searches every position for the
# same fixed time; the line per engine gives its node total, the processor
# time it used and their quotient, which a busy machine disturbs less than the
# engine's own figure per second of wall time.
#   scripts/compare-nps.sh [movetime-ms] [engine ...]
# Defaults: 1000 ms, build/kestrow and /usr/games/gnuchess --uci. An engine
# with arguments is given as one quoted word.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
movetime=${1:-1000}
shift || true
engines=("$@")
[[ ${#engines[@]} -gt 0 ]] || engines=("$root/build/kestrow" "/usr/games/gnuchess --uci")

# The positions as the benchmark lists them; the one without castling rights
# gets its "-" back for engines that insist on six fields.
mapfile -t fens < <(sed -n 's/^ *"\(.*\)",$/\1/p' "$root/src/frontend/bench_positions.h" | sed 's/ b  - / b - - /')

# Sends a command; waits for the line that starts with $2 when given and keeps
# the last line that counted nodes in last_nodes.
talk() {
    echo "$1" >&"${engine[1]}"
    [[ -n ${2:-} ]] || return 0
    local line
    while IFS= read -r line <&"${engine[0]}"; do
        [[ $line =~ \ nodes\ ([0-9]+) ]] && last_nodes=${BASH_REMATCH[1]}
        [[ $line == "$2"* ]] && return 0
    done
    echo "the engine ended before answering $1" >&2
    exit 1
}

# Processor seconds of the finished children so far into $1, from the shell's
# own "times" (a subshell's would count only its own children).
before=0
after=0
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
children_seconds() {
    times >"$times_file"
    printf -v "$1" '%s' "$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } }
                                END { printf "%.3f", t }' "$times_file")"
}

for command in "${engines[@]}"; do
    children_seconds before
    # shellcheck disable=SC2086  # the command's words are meant to split
    coproc engine { exec $command 2>/dev/null; }
    talk uci uciok
    talk "setoption name Threads value 1"
    talk "setoption name OwnBook value false"
    talk isready readyok
    total=0
    for fen in "${fens[@]}"; do
        last_nodes=0
        talk ucinewgame
        talk "position fen $fen"
        talk isready readyok
        talk "go movetime $movetime" bestmove
        total=$((total + last_nodes))
    done
    talk quit
    # shellcheck disable=SC2154  # engine_PID is set by coproc
    wait "$engine_PID" 2>/dev/null || true
    children_seconds after
    seconds=$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.2f", a - b }')
    awk -v n="$total" -v s="$seconds" -v c="$command" \
        'BEGIN { printf "%s: %d nodes, %.2f s of processor time, %d nodes per processor second\n", c, n, s, (s > 0 ? n / s : 0) }'
done
