#!/usr/bin/env bash
# Nodes per second of UCI engines on the fifteen benchmark positions: each
# engine, with one thread (or THREADS) and its book off, searches every position for the
# same fixed time; the line per engine gives its node total, the processor
# time its searches used and their quotient, which a busy machine disturbs
# less than the engine's own figure per second of wall time.
#
# The engines are started once and take turns: for each position every engine
# searches it before the next position comes, so a machine that changes speed
# every few seconds slows them alike. The processor time of each search is
# read from /proc/<pid>/stat right before "go" and right after "bestmove".
# It counts in clock ticks (usually 10 ms), so a short movetime makes the
# figure of one search coarse.
# With two engines two more figures follow: the ratio of the first engine's
# nodes per processor second to the second's over all searches, and the median
# of that ratio taken position by position (one per position and round), which
# a change of speed in the middle of one search disturbs less.
#   [ROUNDS=n] [THREADS=n] scripts/compare-nps.sh [movetime-ms] [engine ...]
# Defaults: 1000 ms, one round, build/kestrow and /usr/games/gnuchess --uci.
# An engine with arguments is given as one quoted word. ROUNDS repeats the
# whole pass over the positions. THREADS sets every engine's "Threads"; the
# processor time then sums over its threads, so their waiting counts little
# (an idle thread blocks after a brief spin) and the figure is the nodes per
# busy second of a thread.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
movetime=${1:-1000}
shift || true
engines=("$@")
[[ ${#engines[@]} -gt 0 ]] || engines=("$root/build/kestrow" "/usr/games/gnuchess --uci")
rounds=${ROUNDS:-1}
threads=${THREADS:-1}
[[ $movetime =~ ^[1-9][0-9]*$ ]] || { echo "movetime must be a positive number of ms: $movetime" >&2; exit 2; }
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a positive number: $rounds" >&2; exit 2; }
[[ $threads =~ ^[1-9][0-9]*$ ]] || { echo "THREADS must be a positive number: $threads" >&2; exit 2; }
ticks_per_second=$(getconf CLK_TCK)
# How long to wait for any answer before taking the engine for hung.
patience=$((movetime / 1000 + 30))

# The positions as the benchmark lists them; the one without castling rights
# gets its "-" back for engines that insist on six fields.
mapfile -t fens < <(sed -n 's/^ *"\(.*\)",$/\1/p' "$root/src/frontend/bench_positions.h" | sed 's/ b  - / b - - /')

# Every engine runs as its own process (exec leaves no shell in between, so
# its pid is the one whose processor time counts), reading from and writing to
# a named pipe each; to_fd, from_fd and pid hold the script's ends and the pid.
# finish ends them; its messages are dropped, as bash would report that GNU
# Chess 6 quits with a segmentation fault.
dir=$(mktemp -d)
to_fd=()
from_fd=()
pid=()
finish() {
    local i w r
    for i in "${!pid[@]}"; do
        [[ -n ${to_fd[i]:-} ]] || continue
        { echo quit >&"${to_fd[i]}"; } 2>/dev/null || true
        w=${to_fd[i]} r=${from_fd[i]}
        exec {w}>&- {r}<&-
    done
    # Time to quit on their own; then the ones still there are stopped.
    for _ in {1..20}; do
        for i in "${!pid[@]}"; do
            kill -0 "${pid[i]}" 2>/dev/null || unset 'pid[i]'
        done
        [[ ${#pid[@]} -gt 0 ]] || break
        sleep 0.1
    done
    for i in "${!pid[@]}"; do
        kill "${pid[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$dir"
} 2>/dev/null
trap finish EXIT
# A write to an engine that has ended fails instead of stopping the script
# without a word.
trap '' PIPE

for i in "${!engines[@]}"; do
    mkfifo "$dir/to$i" "$dir/from$i"
    # shellcheck disable=SC2086  # the command's words are meant to split
    { exec ${engines[i]}; } <"$dir/to$i" >"$dir/from$i" 2>/dev/null &
    pid[i]=$!
    # In the order the engine opens them, so neither side waits for ever.
    exec {w}>"$dir/to$i" {r}<"$dir/from$i"
    to_fd[i]=$w
    from_fd[i]=$r
done

# Sends command $2 to engine $1; waits for the line that starts with $3 when
# given and keeps the last line that counted nodes in last_nodes.
talk() {
    local i=$1 line status
    if ! { echo "$2" >&"${to_fd[i]}"; } 2>/dev/null; then
        echo "${engines[i]}: ended before $2" >&2
        exit 1
    fi
    [[ -n ${3:-} ]] || return 0
    while IFS= read -r -t "$patience" line <&"${from_fd[i]}" || { status=$?; false; }; do
        [[ $line =~ \ nodes\ ([0-9]+) ]] && last_nodes=${BASH_REMATCH[1]}
        [[ $line == "$3"* ]] && return 0
    done
    if ((status > 128)); then
        echo "${engines[i]}: no answer to $2 in $patience s" >&2
    else
        echo "${engines[i]}: ended before answering $2" >&2
    fi
    exit 1
}

# Processor time of engine $1 so far, user plus system (fields 14 and 15 of
# /proc/<pid>/stat, in clock ticks), into ticks. The fields are counted after
# the last ")", as the program name in field 2 may hold spaces.
cpu_ticks() {
    local stat fields
    stat=$(<"/proc/${pid[$1]}/stat")
    read -r -a fields <<<"${stat##*) }"
    ticks=$((fields[11] + fields[12]))
}

for i in "${!engines[@]}"; do
    talk "$i" uci uciok
    talk "$i" "setoption name Threads value $threads"
    talk "$i" "setoption name OwnBook value false"
    talk "$i" isready readyok
done

nodes=()
used=()
ratios=()
for ((round = 0; round < rounds; round++)); do
    for fen in "${fens[@]}"; do
        for i in "${!engines[@]}"; do
            talk "$i" ucinewgame
            talk "$i" "position fen $fen"
            talk "$i" isready readyok
            last_nodes=0
            cpu_ticks "$i"
            start=$ticks
            talk "$i" "go movetime $movetime" bestmove
            cpu_ticks "$i"
            position_nodes[i]=$last_nodes
            position_ticks[i]=$((ticks - start))
            nodes[i]=$((${nodes[i]:-0} + last_nodes))
            used[i]=$((${used[i]:-0} + ticks - start))
        done
        # Engine 1 over engine 2 on this position, skipped when a search took
        # less than one clock tick or counted no nodes.
        if [[ ${#engines[@]} -eq 2 && ${position_ticks[0]} -gt 0 && ${position_ticks[1]} -gt 0 && ${position_nodes[1]} -gt 0 ]]; then
            ratios+=("$(awk -v n1="${position_nodes[0]}" -v t1="${position_ticks[0]}" \
                            -v n2="${position_nodes[1]}" -v t2="${position_ticks[1]}" \
                            'BEGIN { printf "%.6f", (n1 / t1) / (n2 / t2) }')")
        fi
    done
done

for i in "${!engines[@]}"; do
    awk -v n="${nodes[i]}" -v t="${used[i]}" -v hz="$ticks_per_second" -v c="${engines[i]}" \
        'BEGIN { s = t / hz; printf "%s: %d nodes, %.2f s of processor time, %d nodes per processor second\n", c, n, s, (s > 0 ? n / s : 0) }'
done
if [[ ${#engines[@]} -eq 2 ]]; then
    overall=$(awk -v n1="${nodes[0]}" -v t1="${used[0]}" -v n2="${nodes[1]}" -v t2="${used[1]}" \
        'BEGIN { if (t1 > 0 && t2 > 0 && n2 > 0) printf "%.3f", (n1 / t1) / (n2 / t2); else printf "-" }')
    median=-
    if [[ ${#ratios[@]} -gt 0 ]]; then
        median=$(printf '%s\n' "${ratios[@]}" | sort -g |
            awk '{ r[NR] = $1 } END { printf "%.3f", (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2) }')
    fi
    echo "first over second in nodes per processor second: $overall overall, $median median of the ${#ratios[@]} ratios position by position"
fi
