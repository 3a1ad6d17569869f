// Shared helpers for tests that use a Board (whose fixtures build on
// EngineTablesTest): short ways to name squares, square sets and moves.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "board/bitboard.h"
#include "board/board.h"
#include "engine_test_support.h"

constexpr Square squareAt(std::string_view name) { return makeSquare(name[0] - 'a', name[1] - '1'); }

// "a1 c3 h8" -> the set of those squares.
inline Bitboard squareSet(std::string_view names) {
    std::istringstream in{std::string(names)};
    Bitboard set = 0;
    for (std::string name; in >> name;) set |= Bitboard{1} << squareAt(name);
    return set;
}

// "e2e4"; promotion "e7e8q"; en passant "e5d6ep"; castling "e1h1castle" (the
// king takes its own rook).
inline Move testMove(std::string_view text) {
    const Square from = squareAt(text.substr(0, 2));
    const Square to = squareAt(text.substr(2, 2));
    const std::string_view suffix = text.substr(4);
    if (suffix == "ep") return makeMove(from, to, NO_TYPE, EN_PASSANT_FLAG);
    if (suffix == "castle") return makeMove(from, to, NO_TYPE, CASTLING_FLAG);
    if (suffix.size() == 1) {
        constexpr std::string_view PROMOTION_LETTERS = "  nbrq";
        return makeMove(from, to, static_cast<PieceType>(PROMOTION_LETTERS.find(suffix[0])));
    }
    return makeMove(from, to);
}

// A board set from the FEN; the test fails when the FEN is refused.
inline Board boardFromFen(std::string_view fen) {
    Board board{};
    EXPECT_TRUE(board.setFromFen(fen)) << fen;
    return board;
}
