// Text forms of squares and moves: the coordinate notation of the UCI protocol
// (read from "position ... moves", written in "info" and "bestmove" lines),
// Standard Algebraic Notation for people, and the formatted search-log line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/board.h"

// Chess960 output of castling moves (king takes own rook); copied from the
// option "UCI_Chess960" each time a search starts.
extern bool chess960Mode;

// "e4" for e4.
std::string squareToString(Square s);
// The square named by the first two characters, or NO_SQUARE when they are
// not a file letter a..h followed by a rank digit 1..8.
Square squareFromString(std::string_view text);

// Letter of a piece type from " pnbrqk", upper-cased on request.
char pieceTypeToChar(PieceType type, bool upper);
// Piece type of a letter of either case, NO_TYPE when it names none.
PieceType pieceTypeFromChar(char c);

// Coordinate form: "e2e4", "e7e8q"; castling "e1g1" (or king-takes-rook "e1h1"
// in Chess960 mode and for kings not on e1/e8); "0000" for the null move and
// "(none)" for NO_MOVE.
std::string moveToUci(Move move);
// The move word the text names for the side to move, accepting both castling
// forms. NO_MOVE when the text is shorter than four characters or does not
// start with two squares. The result is not checked for legality.
Move moveFromUci(const Board& board, std::string_view text);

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
