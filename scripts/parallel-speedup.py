#!/usr/bin/env python3
"""The parallel search's speed-up over one thread, as medians of several runs.

Each run is one `kestrow-searchbench --speedup`: every benchmark position is
searched to the depth by one thread and then by each thread count, from a
cleared table of the given size. The script prints each run's figures as they
come and then, per thread count, the medians over the runs of the time-to-depth
speed-up, the ratio of nodes per second and the ratio of nodes searched.

    scripts/parallel-speedup.py [--runs N] [--depth D] [--threads 2,4,8]
                                [--hash MB] [--bench PATH]

It searches on the processors it is given: run it under taskset to hold it to
a set of processors, with as many processors as the largest thread count.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# "8 threads: <nodes> nodes <ms> ms <nps> nps, idle 12.3% of 8 threads' time"
THREADS_LINE = re.compile(r"^(\d+) threads: .*idle ([0-9.]+)%")
# "speed-up to depth 4.06, nps ratio 5.95, node ratio 1.47 (per position 1.30)"
SPEEDUP_LINE = re.compile(
    r"^speed-up to depth ([0-9.]+), nps ratio ([0-9.]+), node ratio ([0-9.]+) \(per position ([0-9.]+)\)")
FIGURES = ("time to depth", "nodes per second", "nodes", "nodes per position", "idle %")


def one_run(bench, depth, threads, hash_mb):
    """Per thread count, the figures of one run, in the order of FIGURES."""
    output = subprocess.run([bench, "--speedup", "--threads", threads, "--hash", str(hash_mb), str(depth)],
                            check=True, capture_output=True, text=True).stdout
    figures = {}
    count = None
    for line in output.splitlines():
        if match := THREADS_LINE.match(line):
            count, idle = int(match.group(1)), float(match.group(2))
        elif (match := SPEEDUP_LINE.match(line)) and count is not None:
            figures[count] = [float(value) for value in match.groups()] + [idle]
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--depth", type=int, default=16)
    parser.add_argument("--threads", default="2,4,8")
    parser.add_argument("--hash", type=int, default=256)
    parser.add_argument("--bench", default=os.path.join(ROOT, "build", "kestrow-searchbench"))
    args = parser.parse_args()

    processors = sorted(os.sched_getaffinity(0))
    print(f"processors {','.join(map(str, processors))}; load {os.getloadavg()[0]:.2f}; "
          f"depth {args.depth}, Hash {args.hash}, {args.runs} runs", flush=True)
    runs = []
    for number in range(1, args.runs + 1):
        figures = one_run(args.bench, args.depth, args.threads, args.hash)
        runs.append(figures)
        for count, values in sorted(figures.items()):
            print(f"run {number}, {count} threads: " +
                  ", ".join(f"{name} {value:.2f}" for name, value in zip(FIGURES, values)), flush=True)
    print(f"medians of {args.runs} runs (load now {os.getloadavg()[0]:.2f}):")
    print("| threads | " + " | ".join(FIGURES) + " |")
    print("|---" * (len(FIGURES) + 1) + "|")
    for count in sorted(runs[0]):
        medians = [statistics.median(run[count][i] for run in runs) for i in range(len(FIGURES))]
        print(f"| {count} | " + " | ".join(f"{value:.2f}" for value in medians) + " |")


if __name__ == "__main__":
    sys.exit(main())
