// Scalers: rules that recognise drawish (or clearly won) shapes inside a
// material configuration and answer a factor for the endgame half, or
// SCALE_UNSET to leave the default factor in place.
#include <algorithm>

#include "board/bitboard.h"
#include "eval/endgame.h"
#include "eval/endgame_frame.h"

using endgame::firstPiece;
using endgame::framedByFirstPawn;
using endgame::pawnFrame;
using endgame::pawnFrameKpkWin;
using endgame::PawnFrameSquares;
using endgame::relativeRank;
using endgame::sideFrame;
using endgame::sideToMoveBonus;

namespace {

constexpr Square SQUARE_A7 = 48;
constexpr Square SQUARE_A8 = 56;
constexpr Square SQUARE_G7 = 54;
constexpr Square SQUARE_H7 = 55;
constexpr int RAY_NORTH = 2;
constexpr int RAY_SOUTH = 3;

constexpr bool isRookFile(File f) { return f == FILE_A || f == FILE_H; }

// The square of file f on `side`'s last rank.
constexpr Square queeningSquare(Color side, File f) { return makeSquare(f, RANK_8) ^ sideFrame(side); }

// Squares in front of `s` on its file, as `side` advances.
inline Bitboard squaresInFront(Color side, Square s) {
    return RAY_MASK[s][side == WHITE ? RAY_NORTH : RAY_SOUTH];
}

// Rank index of `side`'s most advanced pawn, counted from its own first rank.
inline Rank mostAdvancedPawnRank(const Board& board, Color side) {
    Rank best = 0;
    for (Bitboard pawns = board.pieces(side, PAWN); pawns;)
        best = std::max(best, relativeRank(side, popLowestSquare(pawns)));
    return best;
}

// Rook and pawn against rook with every square in the pawn's frame: the
// stronger side plays up the board and its pawn stands on files a-d.
struct RookPawnFrame {
    Square strongKing, weakKing, strongRook, weakRook, pawn, queening;
    File file;  // the pawn's
    Rank rank;  // the pawn's
    int strongToMove;
};

// Drawing shapes with the weaker king on or next to the queening square.
bool isGuardedQueeningDraw(const RookPawnFrame& f) {
    const int t = f.strongToMove;
    const bool kingGuardsQueening = chebyshevDistance(f.weakKing, f.queening) <= 1;
    // Pawn not beyond its fifth rank, stronger king not beyond its own: the
    // rook holds the sixth rank, or the pawn is still too slow anyway.
    if (f.rank <= RANK_5 && kingGuardsQueening && rankOf(f.strongKing) <= RANK_5) {
        if (rankOf(f.weakRook) == RANK_6) return true;
        if (f.rank <= RANK_3 && rankOf(f.strongRook) != RANK_6) return true;
    }
    // Pawn on the sixth: checks from behind, or from the side while the
    // stronger side cannot hurry.
    if (f.rank == RANK_6 && kingGuardsQueening && rankOf(f.strongKing) + t <= RANK_6) {
        if (rankOf(f.weakRook) == RANK_1) return true;
        if (t == 0 && absoluteValue(fileOf(f.weakRook) - f.file) >= 3) return true;
    }
    // The king on the queening square, the rook checking from the first rank.
    if (f.weakKing == f.queening && f.rank >= RANK_6 && rankOf(f.weakRook) == RANK_1) {
        if (t == 0) return true;
        if (chebyshevDistance(f.strongKing, f.pawn) >= 2) return true;
    }
    return false;
}

// The stronger rook in front of an a7-pawn, the weaker king on g7 or h7 and
// its rook behind the pawn.
bool isRookInFrontDraw(const RookPawnFrame& f) {
    if (f.strongRook != SQUARE_A8 || f.pawn != SQUARE_A7) return false;
    if (f.weakKing != SQUARE_G7 && f.weakKing != SQUARE_H7) return false;
    if (fileOf(f.weakRook) != FILE_A) return false;
    return rankOf(f.weakRook) <= RANK_3 || fileOf(f.strongKing) >= FILE_D || rankOf(f.strongKing) <= RANK_5;
}

// The weaker king right in front of a slow pawn, the stronger king far away.
bool isBlockadeDraw(const RookPawnFrame& f) {
    return f.rank <= RANK_5 && f.weakKing == f.pawn + 8 &&
           chebyshevDistance(f.strongKing, f.pawn) - f.strongToMove >= 2 &&
           chebyshevDistance(f.strongKing, f.weakRook) - f.strongToMove >= 2;
}

// Won shapes with the stronger rook behind the pawn and the stronger king
// ahead of the weaker one; SCALE_UNSET when none applies. Not for a-pawns.
ScaleFactor winningRookBehind(const RookPawnFrame& f) {
    if (f.file == FILE_A || fileOf(f.strongRook) != f.file) return SCALE_UNSET;
    const int t = f.strongToMove;
    const int kingToQueening = chebyshevDistance(f.strongKing, f.queening);
    const bool kingRacesAhead = kingToQueening < chebyshevDistance(f.weakKing, f.queening) + t - 2;
    if (f.rank == RANK_7 && f.strongRook != f.queening && kingRacesAhead &&
        kingToQueening < chebyshevDistance(f.weakKing, f.strongRook) + t)
        return static_cast<ScaleFactor>(2 * (SCALE_NORMAL - kingToQueening));
    if (f.strongRook < f.pawn) {
        const Square stop = f.pawn + 8;
        const int kingToStop = chebyshevDistance(f.strongKing, stop);
        const int weakKingToRook = chebyshevDistance(f.weakKing, f.strongRook) + t;
        if (kingRacesAhead && kingToStop < chebyshevDistance(f.weakKing, stop) + t - 2 &&
            (weakKingToRook >= 3 || (kingToQueening < weakKingToRook && kingToStop < weakKingToRook)))
            return static_cast<ScaleFactor>(2 * SCALE_NORMAL - 8 * chebyshevDistance(f.pawn, f.queening) -
                                            2 * kingToQueening);
    }
    return SCALE_UNSET;
}

// A slow pawn with the weaker king ahead of it on its file or beside it and
// the stronger king far away: drawish.
ScaleFactor slowPawnScale(const RookPawnFrame& f) {
    constexpr ScaleFactor KING_ON_FILE_SCALE = 10;
    constexpr int DISTANT_KING_REACH = 12;
    if (f.rank >= RANK_5 || f.weakKing <= f.pawn) return SCALE_UNSET;
    if (fileOf(f.weakKing) == f.file) return KING_ON_FILE_SCALE;
    const int kingsApart = chebyshevDistance(f.strongKing, f.weakKing);
    if (absoluteValue(fileOf(f.weakKing) - f.file) != 1 || kingsApart <= 2) return SCALE_UNSET;
    return static_cast<ScaleFactor>(2 * (DISTANT_KING_REACH - kingsApart));
}

}  // namespace

// Bishop and rook pawns whose queening square the bishop does not cover: a
// draw once the weaker king reaches the corner.
ScaleFactor BishopPawnsScaler::apply(const Board& board) const {
    const Bitboard pawns = board.pieces(strongSide, PAWN);
    const File file = fileOf(firstPiece(board, strongSide, PAWN));
    if (!isRookFile(file) || (pawns & ~FILE_MASK[file])) return SCALE_UNSET;

    const Square queening = queeningSquare(strongSide, file);
    const Square weakKing = board.kingSquareOf[weakSide];
    if (squareShade(queening) == squareShade(firstPiece(board, strongSide, BISHOP)) ||
        absoluteValue(fileOf(weakKing) - file) > 1)
        return SCALE_UNSET;
    const bool kingStillOutside =
        chebyshevDistance(weakKing, queening) >= 2 &&
        relativeRank(strongSide, weakKing) < mostAdvancedPawnRank(board, strongSide);
    return kingStillOutside ? SCALE_UNSET : SCALE_DRAW;
}

// Queen against rook and pawns: the rook on its third rank, guarded by a
// pawn next to the king, is a fortress.
ScaleFactor QueenVsRookPawnsScaler::apply(const Board& board) const {
    const Square weakKing = board.kingSquareOf[weakSide];
    const Square rook = firstPiece(board, weakSide, ROOK);
    const Bitboard weakPawns = board.pieces(weakSide, PAWN);
    const bool fortressShape = relativeRank(weakSide, weakKing) <= RANK_2 &&
                               relativeRank(weakSide, board.kingSquareOf[strongSide]) >= RANK_4 &&
                               relativeRank(weakSide, rook) == RANK_3 &&
                               (weakPawns & RELATIVE_RANK_MASK[weakSide][RANK_2]) &&
                               (STEP_ATTACKS[WHITE_KING][weakKing] & weakPawns);
    if (!fortressShape) return SCALE_UNSET;
    // The squares a pawn of the stronger colour would attack from the rook's
    // square are those from which a weaker pawn defends it.
    const bool rookDefended = STEP_ATTACKS[makePiece(strongSide, PAWN)][rook] & weakPawns;
    return rookDefended ? SCALE_DRAW : SCALE_UNSET;
}

// Rook and pawn against rook: the classic drawing and winning set-ups.
ScaleFactor RookPawnVsRookScaler::apply(const Board& board) const {
    const Square pawnSquare = firstPiece(board, strongSide, PAWN);
    const int frame = pawnFrame(strongSide, pawnSquare);
    RookPawnFrame f;
    f.pawn = pawnSquare ^ frame;
    f.strongKing = board.kingSquareOf[strongSide] ^ frame;
    f.weakKing = board.kingSquareOf[weakSide] ^ frame;
    f.strongRook = firstPiece(board, strongSide, ROOK) ^ frame;
    f.weakRook = firstPiece(board, weakSide, ROOK) ^ frame;
    f.file = fileOf(f.pawn);
    f.rank = rankOf(f.pawn);
    f.queening = makeSquare(f.file, RANK_8);
    f.strongToMove = sideToMoveBonus(board, strongSide);

    if (isGuardedQueeningDraw(f) || isRookInFrontDraw(f) || isBlockadeDraw(f)) return SCALE_DRAW;
    const ScaleFactor win = winningRookBehind(f);
    if (win != SCALE_UNSET) return win;
    return slowPawnScale(f);
}

// Rook and two pawns against rook and pawn with no passed pawn: drawish when
// the weaker king stands in front of both pawns.
ScaleFactor RookTwoPawnsVsRookPawnScaler::apply(const Board& board) const {
    // [relative rank of the more advanced pawn]
    constexpr ScaleFactor BLOCKED_SCALE[8] = {SCALE_UNSET, 10, 10, 15, 20, 40, SCALE_UNSET, SCALE_UNSET};
    const Square first = board.pieceSquares[strongSide][PAWN][0];
    const Square second = board.pieceSquares[strongSide][PAWN][1];
    const Bitboard weakPawns = board.pieces(weakSide, PAWN);
    if (!(weakPawns & PASSED_PAWN_MASK[strongSide][first]) ||
        !(weakPawns & PASSED_PAWN_MASK[strongSide][second]))
        return SCALE_UNSET;

    const Rank advanced = std::max(relativeRank(strongSide, first), relativeRank(strongSide, second));
    const Square weakKing = board.kingSquareOf[weakSide];
    const bool kingInFront = absoluteValue(fileOf(weakKing) - fileOf(first)) <= 1 &&
                             absoluteValue(fileOf(weakKing) - fileOf(second)) <= 1 &&
                             relativeRank(strongSide, weakKing) > advanced;
    return kingInFront ? BLOCKED_SCALE[advanced] : SCALE_UNSET;
}

// Rook pawns against bare king: a draw when the king holds the corner or
// stands in front of every pawn.
ScaleFactor PawnsVsKingScaler::apply(const Board& board) const {
    const Bitboard pawns = board.pieces(strongSide, PAWN);
    const File file = fileOf(firstPiece(board, strongSide, PAWN));
    if (!isRookFile(file) || (pawns & ~FILE_MASK[file])) return SCALE_UNSET;

    const Square weakKing = board.kingSquareOf[weakSide];
    if (chebyshevDistance(weakKing, queeningSquare(strongSide, file)) <= 1) return SCALE_DRAW;
    if (fileOf(weakKing) != file) return SCALE_UNSET;
    return (pawns & RANKS_AHEAD_MASK[strongSide][rankOf(weakKing)]) ? SCALE_UNSET : SCALE_DRAW;
}

// Bishop and pawn against bishop: the defender draws by blockading the pawn
// or, with opposite-coloured bishops, by controlling its path.
ScaleFactor BishopPawnVsBishopScaler::apply(const Board& board) const {
    const Square pawn = firstPiece(board, strongSide, PAWN);
    const Square strongBishop = firstPiece(board, strongSide, BISHOP);
    const Square weakBishop = firstPiece(board, weakSide, BISHOP);
    const Square weakKing = board.kingSquareOf[weakSide];
    const Bitboard path = squaresInFront(strongSide, pawn);

    if ((path & SQUARE_BIT[weakKing]) &&
        !(squareShade(weakKing) == squareShade(strongBishop) && relativeRank(strongSide, weakKing) >= RANK_7))
        return SCALE_DRAW;
    if (squareShade(strongBishop) == squareShade(weakBishop)) return SCALE_UNSET;
    if (relativeRank(strongSide, pawn) <= RANK_5) return SCALE_DRAW;
    if (path & SQUARE_BIT[weakKing]) return SCALE_DRAW;
    if ((bishopAttacks(weakBishop, board.occupied()) & path) && chebyshevDistance(weakBishop, pawn) >= 3)
        return SCALE_DRAW;
    return SCALE_UNSET;
}

// Bishop and pawn against knight: the king blockading the pawn on a square
// the bishop cannot attack holds the draw.
ScaleFactor BishopPawnVsKnightScaler::apply(const Board& board) const {
    const Square pawn = firstPiece(board, strongSide, PAWN);
    const Square weakKing = board.kingSquareOf[weakSide];
    if (!(squaresInFront(strongSide, pawn) & SQUARE_BIT[weakKing])) return SCALE_UNSET;
    const bool bishopCanDislodge =
        squareShade(weakKing) == squareShade(firstPiece(board, strongSide, BISHOP)) &&
        relativeRank(strongSide, weakKing) > RANK_6;
    return bishopCanDislodge ? SCALE_UNSET : SCALE_DRAW;
}

// Knight and rook pawn on the seventh against a king in the corner.
ScaleFactor KnightPawnVsKingScaler::apply(const Board& board) const {
    const Square pawn = firstPiece(board, strongSide, PAWN);
    if (relativeRank(strongSide, pawn) != RANK_7 || !isRookFile(fileOf(pawn))) return SCALE_UNSET;
    const Square corner = queeningSquare(strongSide, fileOf(pawn));
    return chebyshevDistance(board.kingSquareOf[weakSide], corner) <= 1 ? SCALE_DRAW : SCALE_UNSET;
}

// One pawn each: this side's pawn alone, judged by the bitbase. A slow pawn
// that cannot win against the bare king gives no winning chances.
ScaleFactor PawnVsPawnScaler::apply(const Board& board) const {
    const PawnFrameSquares squares = framedByFirstPawn(board, strongSide);
    if (rankOf(squares.pawn) >= RANK_5 && fileOf(squares.pawn) != FILE_A) return SCALE_UNSET;
    return pawnFrameKpkWin(squares, board.toMove == strongSide) ? SCALE_UNSET : SCALE_DRAW;
}
