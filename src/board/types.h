// Core chess vocabulary: squares, pieces, the move word, values and depths.
// Everything is a plain integer with a fixed code, because the codes are used
// arithmetically everywhere (colour = piece >> 3, destination = move & 63, ...).
//
// Move word: bits 0-5 destination, 6-11 origin, 12-14 promotion type,
// bit 15 en passant, bit 16 castling. Castling is written as the king taking
// its own rook, so the same word serves standard chess and Chess960.
#pragma once

#include <cstdint>

using Square = int32_t;
using File = int32_t;
using Rank = int32_t;
using Color = int32_t;
using PieceType = int32_t;
using Piece = int32_t;
using Move = int32_t;
using Value = int32_t;
using Depth = int32_t;
using Bitboard = uint64_t;
using Key = uint64_t;

constexpr Square NO_SQUARE = 64;
constexpr int SQUARE_COUNT = 64;

constexpr Color WHITE = 0;
constexpr Color BLACK = 1;

constexpr PieceType NO_TYPE = 0;
constexpr PieceType PAWN = 1;
constexpr PieceType KNIGHT = 2;
constexpr PieceType BISHOP = 3;
constexpr PieceType ROOK = 4;
constexpr PieceType QUEEN = 5;
constexpr PieceType KING = 6;

constexpr Piece WHITE_PAWN = 1;
constexpr Piece WHITE_KNIGHT = 2;
constexpr Piece WHITE_BISHOP = 3;
constexpr Piece WHITE_ROOK = 4;
constexpr Piece WHITE_QUEEN = 5;
constexpr Piece WHITE_KING = 6;
constexpr Piece BLACK_PAWN = 9;
constexpr Piece BLACK_KNIGHT = 10;
constexpr Piece BLACK_BISHOP = 11;
constexpr Piece BLACK_ROOK = 12;
constexpr Piece BLACK_QUEEN = 13;
constexpr Piece BLACK_KING = 14;
constexpr Piece BLANK = 16;
constexpr int PIECE_CODE_COUNT = 16;

// Letters of the piece types, indexed by type; white pieces print in upper case.
constexpr const char* PIECE_TYPE_LETTERS = " pnbrqk";

constexpr Move NO_MOVE = 0;
constexpr Move MOVE_NULL = 65;
constexpr Move PROMOTION_FIELD = 0x7000;
constexpr Move EN_PASSANT_FLAG = 0x8000;
constexpr Move CASTLING_FLAG = 0x10000;

// Castling right bits; the short right of colour c is 1 << c, the long 4 << c.
constexpr int WHITE_SHORT = 1;
constexpr int BLACK_SHORT = 2;
constexpr int WHITE_LONG = 4;
constexpr int BLACK_LONG = 8;
constexpr int ALL_CASTLING_RIGHTS = 15;

constexpr Value VALUE_DRAW = 0;
constexpr Value VALUE_MATE = 30000;
constexpr Value VALUE_INFINITE = 30001;
constexpr Value VALUE_NONE = 30002;
// Scores beyond this magnitude are shown as mate distances.
constexpr Value VALUE_MATE_THRESHOLD = 29799;

constexpr Depth ONE_PLY = 2;

// Piece values indexed by piece code (both colours' rows alike), hence also by type.
constexpr Value PIECE_VALUE_MG[PIECE_CODE_COUNT] = {0, 204, 818, 837, 1272, 2517, 0, 0,
                                                    0, 204, 818, 837, 1272, 2517, 0, 0};
constexpr Value PIECE_VALUE_EG[PIECE_CODE_COUNT] = {0, 257, 846, 854, 1280, 2555, 0, 0,
                                                    0, 257, 846, 854, 1280, 2555, 0, 0};

// A middle-game and an endgame value, always kept as two separate integers.
struct ScorePair {
    Value mg = 0;
    Value eg = 0;

    constexpr ScorePair& operator+=(ScorePair other) {
        mg += other.mg;
        eg += other.eg;
        return *this;
    }
    constexpr ScorePair& operator-=(ScorePair other) {
        mg -= other.mg;
        eg -= other.eg;
        return *this;
    }
};

constexpr ScorePair operator+(ScorePair a, ScorePair b) { return {a.mg + b.mg, a.eg + b.eg}; }
constexpr ScorePair operator-(ScorePair a, ScorePair b) { return {a.mg - b.mg, a.eg - b.eg}; }
constexpr ScorePair operator-(ScorePair a) { return {-a.mg, -a.eg}; }
constexpr bool operator==(ScorePair a, ScorePair b) { return a.mg == b.mg && a.eg == b.eg; }

constexpr File FILE_A = 0;
constexpr File FILE_B = 1;
constexpr File FILE_C = 2;
constexpr File FILE_D = 3;
constexpr File FILE_E = 4;
constexpr File FILE_F = 5;
constexpr File FILE_G = 6;
constexpr File FILE_H = 7;

constexpr Rank RANK_1 = 0;
constexpr Rank RANK_2 = 1;
constexpr Rank RANK_3 = 2;
constexpr Rank RANK_4 = 3;
constexpr Rank RANK_5 = 4;
constexpr Rank RANK_6 = 5;
constexpr Rank RANK_7 = 6;
constexpr Rank RANK_8 = 7;

constexpr File fileOf(Square s) { return s & 7; }
constexpr Rank rankOf(Square s) { return s >> 3; }
constexpr Square makeSquare(File f, Rank r) { return r * 8 + f; }
// The same square seen from the other side (rank r <-> rank 7 - r).
constexpr Square mirrorSquare(Square s) { return s ^ 56; }
constexpr char fileChar(File f) { return static_cast<char>('a' + f); }
constexpr char rankChar(Rank r) { return static_cast<char>('1' + r); }
// 0 for dark squares (a1 among them), 1 for light squares.
constexpr int squareShade(Square s) { return (fileOf(s) + rankOf(s)) & 1; }

constexpr Color opponent(Color c) { return c ^ 1; }
constexpr Color colorOf(Piece p) { return p >> 3; }
constexpr PieceType typeOf(Piece p) { return p & 7; }
constexpr Piece makePiece(Color c, PieceType t) { return c * 8 + t; }

constexpr int absoluteValue(int x) { return x < 0 ? -x : x; }
constexpr int chebyshevDistance(Square a, Square b) {
    const int fileGap = absoluteValue(fileOf(a) - fileOf(b));
    const int rankGap = absoluteValue(rankOf(a) - rankOf(b));
    return fileGap > rankGap ? fileGap : rankGap;
}

constexpr int shortCastleRight(Color c) { return 1 << c; }
constexpr int longCastleRight(Color c) { return 4 << c; }

constexpr Square moveTo(Move m) { return m & 63; }
constexpr Square moveFrom(Move m) { return (m >> 6) & 63; }
constexpr PieceType movePromotion(Move m) { return (m >> 12) & 7; }
constexpr bool isPromotion(Move m) { return (m & PROMOTION_FIELD) != 0; }
constexpr bool isEnPassant(Move m) { return (m & EN_PASSANT_FLAG) != 0; }
constexpr bool isCastling(Move m) { return (m & CASTLING_FLAG) != 0; }
constexpr bool isShortCastle(Move m) { return isCastling(m) && moveTo(m) > moveFrom(m); }
constexpr bool isLongCastle(Move m) { return isCastling(m) && moveTo(m) < moveFrom(m); }

// Where a castling move puts the king and the rook: the g- and f-file when
// castling short, the c- and d-file when castling long, on the mover's back
// rank (the rank of the move's origin).
constexpr Square castlingKingTarget(Move m) {
    return makeSquare(isShortCastle(m) ? FILE_G : FILE_C, rankOf(moveFrom(m)));
}
constexpr Square castlingRookTarget(Move m) {
    return makeSquare(isShortCastle(m) ? FILE_F : FILE_D, rankOf(moveFrom(m)));
}

constexpr Move makeMove(Square from, Square to, PieceType promotion = NO_TYPE, Move flags = 0) {
    return to | from << 6 | promotion << 12 | flags;
}

// The pawn taken by an en-passant capture stands on the origin's rank and the destination's file.
constexpr Square enPassantVictimSquare(Move m) { return (moveFrom(m) & 56) | (moveTo(m) & 7); }
