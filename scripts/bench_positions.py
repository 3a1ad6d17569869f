"""The benchmark positions, for the measuring scripts: read from the engine's own list."""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def benchmark_positions():
    """The positions as the benchmark lists them, each with six FEN fields."""
    with open(os.path.join(ROOT, "src/frontend/bench_positions.h"), encoding="utf-8") as source:
        fens = re.findall(r'^\s*"(.*)",$', source.read(), re.MULTILINE)
    return [fen.replace(" b  - ", " b - - ") for fen in fens]
