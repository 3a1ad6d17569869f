#!/usr/bin/env bash
# How much two busy processors of this machine give together, compared with
# one: the one-thread benchmark runs alone, then two copies of it run at once,
# one pinned to each of the first two processors, round after round. The
# ratio of the two copies' summed nodes per second to the lone run's is the
# most that two search threads can gain in nodes per second here (shared
# caches, memory and, on a virtual machine, the host's own load all count).
#   scripts/two-process-ceiling.sh [rounds] [benchmark]
# Defaults: 5 rounds, build/kestrow-searchbench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
bench=${2:-$root/build/kestrow-searchbench}

# Nodes per second from the benchmark's last line.
nps_of() { tail -1 | awk '{ print $5 }'; }

ratios=()
for ((round = 1; round <= rounds; ++round)); do
    alone=$(taskset -c 0 "$bench" | nps_of)
    first_file=$(mktemp)
    taskset -c 0 "$bench" | nps_of >"$first_file" &
    second=$(taskset -c 1 "$bench" | nps_of)
    wait
    first=$(cat "$first_file")
    rm -f "$first_file"
    ratio=$(awk -v a="$alone" -v b="$first" -v c="$second" 'BEGIN { printf "%.2f", (b + c) / a }')
    echo "round $round: alone $alone nps, together $first + $second nps, ratio $ratio"
    ratios+=("$ratio")
done
printf '%s\n' "${ratios[@]}" | sort -n |
    awk '{ r[NR] = $1 } END { printf "median ratio of two processes over one: %s\n", r[int((NR + 1) / 2)] }'
