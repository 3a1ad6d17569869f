#!/usr/bin/env python3
"""Nodes per second and depth of engine builds on a machine whose cores are shared.

A load process (by default the first engine with one thread, in "go infinite"
on the start position, as a pondering opponent runs) keeps one core busy for
the whole run. Meanwhile every build searches the first POSITIONS benchmark
positions for a fixed time with each thread count. The builds and thread
counts take turns position by position, in an order that rotates every round,
so that a machine whose speed drifts slows them alike.

Each line of a round gives, per build and thread count, the nodes per second
of wall time over that round's searches (the figure users see), the mean
depth reached, and how many processors' worth of time the engine got
(processor seconds over wall seconds, from /proc/<pid>/stat). The summary gives
the median of every figure over the rounds.

    scripts/shared-core-nps.py [--movetime MS] [--rounds N] [--threads 1,2,4]
                               [--positions N] [--hash MB] [--load CMD|none]
                               ENGINE [ENGINE ...]

An engine with arguments is one quoted word; "--load none" measures the idle
machine with the same searches.
"""
import argparse
import os
import re
import shlex
import statistics
import subprocess
import sys
import time

from bench_positions import benchmark_positions

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


class Engine:
    """One UCI engine process, spoken to line by line."""

    def __init__(self, command, options):
        self.command = command
        self.process = subprocess.Popen(shlex.split(command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")
        for name, value in options.items():
            self.send(f"setoption name {name} value {value}")
        self.ready()

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait_for(self, prefix):
        """The lines read up to and including the first that starts with prefix."""
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                sys.exit(f"{self.command}: ended before answering {prefix}")
            lines.append(line.rstrip("\n"))
            if line.startswith(prefix):
                return lines

    def ready(self):
        self.send("isready")
        self.wait_for("readyok")

    def processor_seconds(self):
        """User plus system time of the process, counted after the last ')' of its stat line."""
        with open(f"/proc/{self.process.pid}/stat", encoding="utf-8") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS_PER_SECOND

    def search(self, fen, movetime):
        """Nodes and depth of the last info line, wall and processor seconds of a fixed-time search."""
        self.send("ucinewgame")
        self.send(f"position fen {fen}")
        self.ready()
        processor_start = self.processor_seconds()
        wall_start = time.monotonic()
        self.send(f"go movetime {movetime}")
        lines = self.wait_for("bestmove")
        wall = time.monotonic() - wall_start
        processor = self.processor_seconds() - processor_start
        nodes = depth = 0
        for line in lines:
            found_nodes = re.search(r" nodes (\d+)", line)
            found_depth = re.search(r" depth (\d+)", line)
            if found_nodes and found_depth:
                nodes, depth = int(found_nodes.group(1)), int(found_depth.group(1))
        return nodes, depth, wall, processor

    def quit(self):
        try:
            self.send("quit")
            self.process.wait(timeout=10)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()


def median(values):
    return statistics.median(values) if values else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("engines", nargs="+")
    parser.add_argument("--movetime", type=int, default=1000, help="ms per search (default 1000)")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--threads", default="1,2,4", help="thread counts, comma-separated (default 1,2,4)")
    parser.add_argument("--positions", type=int, default=5, help="the first N benchmark positions (default 5)")
    parser.add_argument("--hash", type=int, default=64, help="MB of table per engine (default 64)")
    parser.add_argument("--load", default=None,
                        help='the busy process, in "go infinite" (default: the first engine, one thread; none: idle)')
    args = parser.parse_args()
    thread_counts = [int(count) for count in args.threads.split(",")]
    fens = benchmark_positions()[:args.positions]

    load = None
    if args.load != "none":
        load = Engine(args.load or args.engines[0], {"Threads": 1, "Hash": args.hash})
        load.send("position startpos")
        load.send("go infinite")

    entries = [(build, threads) for build in range(len(args.engines)) for threads in thread_counts]
    engines = {entry: Engine(args.engines[entry[0]], {"Threads": entry[1], "Hash": args.hash, "OwnBook": "false"})
               for entry in entries}
    for build, command in enumerate(args.engines):
        print(f"build {build + 1}: {command}")
    print(f"load: {'none' if load is None else load.command}; {len(fens)} positions of {args.movetime} ms a round")

    per_round = {entry: {"nps": [], "depth": [], "processors": []} for entry in entries}
    try:
        for round_number in range(args.rounds):
            totals = {entry: [0, 0, 0.0, 0.0, 0] for entry in entries}  # nodes, depth sum, wall, processor, searches
            order = entries[round_number % len(entries):] + entries[:round_number % len(entries)]
            for fen in fens:
                for entry in order:
                    nodes, depth, wall, processor = engines[entry].search(fen, args.movetime)
                    total = totals[entry]
                    total[0] += nodes
                    total[1] += depth
                    total[2] += wall
                    total[3] += processor
                    total[4] += 1
            cells = []
            for entry in entries:
                nodes, depth_sum, wall, processor, searches = totals[entry]
                figures = per_round[entry]
                figures["nps"].append(nodes / wall)
                figures["depth"].append(depth_sum / searches)
                figures["processors"].append(processor / wall)
                cells.append(f"b{entry[0] + 1} t{entry[1]}: {nodes / wall / 1e6:.2f} M nps, depth "
                             f"{depth_sum / searches:.1f}, {processor / wall:.2f} cpu")
            print(f"round {round_number + 1}: " + " | ".join(cells), flush=True)
    finally:
        for engine in engines.values():
            engine.quit()
        if load is not None:
            load.send("stop")
            load.quit()

    print("medians over the rounds:")
    for entry in entries:
        figures = per_round[entry]
        print(f"  build {entry[0] + 1}, {entry[1]} threads: {median(figures['nps']) / 1e6:.2f} M nps, depth "
              f"{median(figures['depth']):.1f}, {median(figures['processors']):.2f} processors")


if __name__ == "__main__":
    main()
