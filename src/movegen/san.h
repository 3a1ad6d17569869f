// Standard Algebraic Notation for people, and the formatted search-log line.
// SAN needs the legal moves (to tell apart pieces that reach the same square
// and to mark mate), so it sits above the move generators.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"

// SAN with check and mate marks. The board is used to play the move and is
// handed back unchanged.
std::string moveToSan(Board& board, Move move);
// How much of the origin SAN must show: 0 nothing, 1 file, 2 rank, 3 square.
int sanAmbiguity(const Board& board, Move move);
// SAN of a NO_MOVE-terminated line, each move followed by a blank; with wrap
// on, lines break before passing column 80 and continue after startColumn blanks.
std::string lineToSan(const Board& board, const Move* line, int startColumn, bool wrap);
// One search-log line: depth, score, elapsed time and nodes in 30 columns,
// then the line in SAN, wrapped under its first move.
std::string prettyPv(const Board& board, int32_t timeMs, int depth, uint64_t nodes, Value value,
                     const Move* line);
