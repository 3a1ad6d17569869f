// Text forms of squares and moves in the coordinate notation of the UCI
// protocol (read from "position ... moves", written in "info" and "bestmove"
// lines). The notation that needs the legal moves (SAN) is in movegen/san.h.
#pragma once

#include <string>
#include <string_view>

#include "board/board.h"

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
// with chess960Castling and for kings not on e1/e8); "0000" for the null move
// and "(none)" for NO_MOVE.
std::string moveToUci(Move move, bool chess960Castling);
// The move word the text names for the side to move, accepting both castling
// forms. NO_MOVE when the text is shorter than four characters or does not
// start with two squares. The result is not checked for legality.
Move moveFromUci(const Board& board, std::string_view text);
