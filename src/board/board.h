// The position object. Placement is held three ways so each consumer reads
// the cheapest form: bitboards (attacks), a square array (one square's
// content) and piece lists (iterating one piece type); counts give material.
// Keys and the piece-square sum are kept incrementally by the move functions.
// A Board is a plain value: copying it is a byte-wise copy, which shares the
// piece-square tables the original points at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/psq.h"
#include "board/types.h"

constexpr int KEY_TRAIL_SIZE = 220;
constexpr int PIECE_LIST_SIZE = 16;
constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Side-to-move term of psqScore when set up from scratch, and the step each
// move or null move applies (21, not 20, so the endgame term alternates).
constexpr ScorePair SIDE_TO_MOVE_BONUS = {24, 10};
constexpr ScorePair SIDE_TO_MOVE_STEP = {48, 21};

// What doMove saves so that undoMove can restore the position exactly.
struct RestoreInfo {
    int savedCastlingFlags;
    Square savedEnPassant;
    Bitboard savedCheckers;
    Key savedPositionKey;
    Key savedPawnKey;
    Key savedMaterialSignature;
    int savedReversibleCount;
    PieceType capturedType;
    ScorePair savedPsqScore;
};

struct Board {
    Bitboard colorOccupancy[2];                  // [colour]
    Bitboard typeOccupancy[8];                   // [0] all pieces, [type] either colour
    Bitboard checkingPieces;                     // enemy pieces attacking the side to move's king
    Piece squareContent[64];                     // [square], BLANK when empty
    int pieceTally[2][8];                        // [colour][type]
    Square pieceSquares[2][8][PIECE_LIST_SIZE];  // [colour][type][slot]
    int slotOfSquare[64];                        // [square] -> slot in its piece list
    Color toMove;
    int castlingFlags;
    File castleKingFile;
    File castleShortRookFile;
    File castleLongRookFile;
    // [square]: the castling rights that survive a move from or to the square.
    uint8_t castleRightMask[64];
    Square enPassantTarget;
    Square kingSquareOf[2];  // [colour]
    Key positionKey;
    Key pawnStructureKey;
    Key materialSignature;
    // positionKey before each move since the trail was emptied; when it is full
    // a move keeps only the newest half (more than the 100 half-moves draws look at).
    Key keyTrail[KEY_TRAIL_SIZE];
    int reversibleCount;
    int trailLength;
    // What psqScore is summed from; setting up a position keeps the tables.
    const PieceSquareTables* pieceSquareTables = &NOISE_FREE_PIECE_SQUARE_TABLES;
    ScorePair psqScore;
    Value pieceMaterial[2];  // [colour] knights, bishops, rooks and queens

    // Set-up and text
    void clearBoard();
    void putPiece(Piece piece, Square square);
    // After the placement, side, rights, castling files and en-passant square
    // are in place: rebuilds castleRightMask and recomputes the checkers,
    // keys, piece-square score and material from scratch.
    void finishSetUp();
    // False (with the board unchanged and the one-line reason in error) when
    // the text is malformed or describes a position the engine cannot play.
    // With chess960, the castling letters K, Q, k and q name the outermost
    // rook on that side of the king; file letters name the rook's file in
    // either mode. The second form drops the reason.
    bool setFromFen(std::string_view text, bool chess960, std::string& error);
    bool setFromFen(std::string_view text, bool chess960 = false);
    std::string toFen() const;
    // The "d" command's diagram, rank 8 first, then the FEN and the key.
    std::vector<std::string> diagramLines() const;
    void setFlipped(const Board& source);

    // Making and taking back moves
    void doMove(Move move, RestoreInfo& info, Bitboard discoverers);
    void doMove(Move move, RestoreInfo& info);
    void undoMove(Move move, const RestoreInfo& info);
    void doNullMove(RestoreInfo& info);
    void undoNullMove(const RestoreInfo& info);

    // Attack, pin, check and legality queries
    Bitboard attackersOf(Square s) const;
    bool squareAttackedBy(Square s, Color c) const;
    void refreshCheckers();
    Bitboard pinnedOf(Color c) const;
    Bitboard discoveryCandidatesOf(Color c) const;
    bool pieceOnAttacks(Square a, Square b) const;
    bool moveAttacksSquare(Move m, Square s) const;
    bool isLegalPseudo(Move m, Bitboard pinned) const;
    bool isLegalPseudo(Move m) const;
    // By piece type, the squares from which a piece of colour c would check
    // the other king as the board stands: what moveGivesCheck compares a
    // move's destination with, found once for all the moves of a position.
    void findCheckSquares(Color c, Bitboard squares[8]) const;
    bool moveGivesCheck(Move m, Bitboard discoverers, const Bitboard checkSquares[8]) const;
    bool moveGivesCheck(Move m, Bitboard discoverers) const;
    bool moveGivesCheck(Move m) const;
    bool isCaptureMove(Move m) const;
    bool isDraw() const;

    // Static exchange evaluation, in coarse units (pawn 1 ... king 100)
    int seeValue(Square from, Square to) const;
    int seeValue(Move m) const;
    // True when the exchange started by the capture m cannot come out below
    // zero, because the victim is worth at least its taker: the opponent's
    // recaptures can win back at most the taker. Needs no exchange evaluation.
    bool captureCannotLose(Move m) const;

    // Small accessors used everywhere
    Piece pieceOn(Square s) const { return squareContent[s]; }
    Bitboard pieces(Color c, PieceType t) const { return colorOccupancy[c] & typeOccupancy[t]; }
    Bitboard occupied() const { return typeOccupancy[0]; }
    bool inCheck() const { return checkingPieces != 0; }
};

// Zobrist keys, drawn once at start-up from the fixed-seed generator.
extern Key ZOBRIST_PIECE[2][8][64];     // [colour][type][square]
extern Key ZOBRIST_EP[64];              // [square]
extern Key ZOBRIST_CASTLE[16];          // [castling right set]
extern Key ZOBRIST_SIDE;                // black to move
extern Key ZOBRIST_MATERIAL[2][8][16];  // [colour][type][count]

void initZobristKeys();
