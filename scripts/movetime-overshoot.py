#!/usr/bin/env python3
"""How far past its time the engine answers "go movetime".

The engine searches the benchmark positions with "go movetime MS" and each
thread count; the time from sending "go" to reading "bestmove", less MS, is
the overshoot: what a GUI's clock sees beyond the time it gave. The script
prints each thread count's median and largest overshoot in milliseconds.

    scripts/movetime-overshoot.py [--movetime MS] [--threads 1,8]
                                  [--positions N] [--engine PATH]

Run it under taskset to hold the engine to a set of processors.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

from bench_positions import ROOT, benchmark_positions

def read_until(engine, prefix):
    while True:
        line = engine.stdout.readline()
        if not line:
            sys.exit(f"the engine ended before answering {prefix}")
        if line.startswith(prefix):
            return line


def overshoots(engine_path, threads, movetime, fens):
    """Milliseconds past movetime, one per position."""
    engine = subprocess.Popen([engine_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(line):
        engine.stdin.write(line + "\n")
        engine.stdin.flush()

    send("uci")
    read_until(engine, "uciok")
    send(f"setoption name Threads value {threads}")
    send("setoption name OwnBook value false")
    results = []
    for fen in fens:
        send(f"position fen {fen}")
        send("isready")
        read_until(engine, "readyok")
        start = time.monotonic()
        send(f"go movetime {movetime}")
        read_until(engine, "bestmove")
        results.append((time.monotonic() - start) * 1000 - movetime)
    send("quit")
    engine.wait()
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--movetime", type=int, default=500)
    parser.add_argument("--threads", default="1,8")
    parser.add_argument("--positions", type=int, default=9)
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "kestrow"))
    args = parser.parse_args()
    fens = benchmark_positions()[:args.positions]
    print(f"processors {','.join(map(str, sorted(os.sched_getaffinity(0))))}; load {os.getloadavg()[0]:.2f}; "
          f"go movetime {args.movetime}, {len(fens)} positions")
    for threads in (int(count) for count in args.threads.split(",")):
        over = overshoots(args.engine, threads, args.movetime, fens)
        print(f"Threads {threads}: over by {statistics.median(over):.1f} ms (median), {max(over):.1f} ms at most; "
              + " ".join(f"{value:.1f}" for value in over))


if __name__ == "__main__":
    sys.exit(main())
