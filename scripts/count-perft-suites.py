#!/usr/bin/env python3
"""Writes the perft suites of the deep tests again, counted by Ethereal.

    scripts/count-perft-suites.py [ethereal-binary]

The counts come from an engine independent of this one: Ethereal, Debian's
package ethereal-chess (apt-get install ethereal-chess), which answers
"perft N" after "position fen ...". Only this script needs it; the tests read
the stored files.

- tests/deep/perft-standard.txt: the positions already in the file keep their
  place; each is counted at the deepest depth from 4 to 6 whose count stays
  within STANDARD_NODE_LIMIT, so the whole suite runs in a couple of minutes.
- tests/deep/perft-chess960.txt: the Chess960 start positions whose numbers
  (0 to 959, 518 being the standard array) are kept by CHESS960_NUMBERS,
  counted at depth CHESS960_DEPTH with UCI_Chess960 on.
"""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
STANDARD_FILE = ROOT / "tests/deep/perft-standard.txt"
CHESS960_FILE = ROOT / "tests/deep/perft-chess960.txt"

STANDARD_DEPTHS = (4, 5, 6)
STANDARD_NODE_LIMIT = 4_000_000
CHESS960_DEPTH = 4
CHESS960_NUMBERS = range(960)

# Where the two knights stand among the five squares left after the bishops
# and the queen, by the knight code of the numbering scheme.
KNIGHT_PLACES = ((0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4))


def chess960_back_rank(number):
    """White's back rank, files a to h, of the start position with the number."""
    rank = [None] * 8
    number, light = divmod(number, 4)
    rank[2 * light + 1] = "B"
    number, dark = divmod(number, 4)
    rank[2 * dark] = "B"
    number, queen = divmod(number, 6)
    empty = [f for f in range(8) if rank[f] is None]
    rank[empty[queen]] = "Q"
    empty = [f for f in range(8) if rank[f] is None]
    for place in KNIGHT_PLACES[number]:
        rank[empty[place]] = "N"
    for file, piece in zip([f for f in range(8) if rank[f] is None], "RKR"):
        rank[file] = piece
    return "".join(rank)


def chess960_fen(number):
    """The start position's FEN, castling rights named by the rooks' files."""
    rank = chess960_back_rank(number)
    rooks = [file for file, piece in enumerate(rank) if piece == "R"]
    white = "".join("ABCDEFGH"[f] for f in reversed(rooks))
    return f"{rank.lower()}/pppppppp/8/8/8/8/PPPPPPPP/{rank} w {white}{white.lower()} - 0 1"


class Ethereal:
    """One Ethereal process asked for perft counts line by line."""

    def __init__(self, binary, chess960):
        self.process = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        names = [line for line in self.ask("uci", "uciok".__eq__) if line.startswith("id name ")]
        self.version = names[0].removeprefix("id name ")
        if chess960:
            self.process.stdin.write("setoption name UCI_Chess960 value true\n")

    def ask(self, command, done):
        """The lines of the answer to the command, up to the line done accepts."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        lines = []
        while not lines or not done(lines[-1]):
            line = self.process.stdout.readline()
            if not line:
                sys.exit(f"ethereal ended while answering {command!r}")
            lines.append(line.strip())
        return lines

    def perft(self, fen, depth):
        self.process.stdin.write(f"position fen {fen}\n")
        return int(self.ask(f"perft {depth}", str.isdigit)[-1])

    def close(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.close()
        self.process.wait()


def header(version, what):
    return (
        f"# {what}\n"
        f"# Counts by {version} (Debian package ethereal-chess), an engine\n"
        "# independent of this one; scripts/count-perft-suites.py writes this file again.\n"
        "# FEN;depth;leaf positions\n"
    )


def stored_fens(path):
    lines = path.read_text().splitlines()
    return [line.split(";")[0] for line in lines if line and not line.startswith("#")]


def count_standard(binary):
    ethereal = Ethereal(binary, chess960=False)
    rows = []
    for fen in stored_fens(STANDARD_FILE):
        chosen = None
        for depth in STANDARD_DEPTHS:
            count = ethereal.perft(fen, depth)
            if chosen is not None and count > STANDARD_NODE_LIMIT:
                break
            chosen = (depth, count)
        rows.append(f"{fen};{chosen[0]};{chosen[1]}")
    what = "Standard positions: those of the widely shared perftsuite.epd, and the published test positions."
    STANDARD_FILE.write_text(header(ethereal.version, what) + "\n".join(rows) + "\n")
    ethereal.close()


def count_chess960(binary):
    ethereal = Ethereal(binary, chess960=True)
    rows = []
    for number in CHESS960_NUMBERS:
        fen = chess960_fen(number)
        rows.append(f"{fen};{CHESS960_DEPTH};{ethereal.perft(fen, CHESS960_DEPTH)}")
    what = "Chess960 start positions, by their numbers from 0 (518 is the standard array)."
    CHESS960_FILE.write_text(header(ethereal.version, what) + "\n".join(rows) + "\n")
    ethereal.close()


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "/usr/games/ethereal-chess"
    assert chess960_back_rank(518) == "RNBQKBNR"
    count_standard(binary)
    count_chess960(binary)


if __name__ == "__main__":
    main()
