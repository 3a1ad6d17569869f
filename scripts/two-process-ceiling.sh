#!/usr/bin/env bash
# How much two busy processors of this machine give together, compared with
# one: the one-thread benchmark runs alone, then two copies of it run at once,
# one pinned to each of the first two processors the script may use (under
# taskset, those of its mask), round after round. The ratio of the two copies'
# summed nodes per second to the lone run's is the most that two search
# threads can gain in nodes per second here (shared caches, memory and, on a
# virtual machine, the host's own load all count).
#   scripts/two-process-ceiling.sh [rounds] [benchmark]
# Defaults: 5 rounds, build/kestrow-searchbench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
bench=${2:-$root/build/kestrow-searchbench}

read -r first_processor second_processor < <(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0))[:2])')
if [ -z "${second_processor:-}" ]; then
    echo "two-process-ceiling.sh: needs two processors, and may use only processor $first_processor" >&2
    exit 1
fi

# Nodes per second from the benchmark's last line.
nps_of() { tail -1 | awk '{ print $5 }'; }

ratios=()
for ((round = 1; round <= rounds; ++round)); do
    alone=$(taskset -c "$first_processor" "$bench" | nps_of)
    first_file=$(mktemp)
    taskset -c "$first_processor" "$bench" | nps_of >"$first_file" &
    second=$(taskset -c "$second_processor" "$bench" | nps_of)
    wait
    first=$(cat "$first_file")
    rm -f "$first_file"
    ratio=$(awk -v a="$alone" -v b="$first" -v c="$second" 'BEGIN { printf "%.2f", (b + c) / a }')
    echo "round $round: alone $alone nps, together $first + $second nps, ratio $ratio"
    ratios+=("$ratio")
done
printf '%s\n' "${ratios[@]}" | sort -n |
    awk '{ r[NR] = $1 } END { printf "median ratio of two processes over one: %s\n", r[int((NR + 1) / 2)] }'
