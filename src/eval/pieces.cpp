// Knights, bishops, rooks and queens: their attack sets (kept for the king
// safety and passed-pawn steps), mobility, outposts, rooks on open files and
// on the seventh rank, rooks shut in by their own king and bishops trapped on
// the enemy side.
#include "board/bitboard.h"
#include "eval/eval_internal.h"

namespace evalterms {

namespace {

// Mobility bonus by the number of reachable squares not holding an own piece.
constexpr int KNIGHT_MOBILITY[9] = {-30, -20, -10, 0, 10, 20, 25, 30, 30};
constexpr int BISHOP_MOBILITY[14] = {-30, -15, 0, 15, 30, 45, 58, 66, 72, 76, 78, 80, 81, 82};
constexpr ScorePair ROOK_MOBILITY[15] = {{-18, -30}, {-12, -18}, {-6, -6}, {0, 6},   {6, 18},
                                         {12, 30},   {16, 42},   {21, 54}, {24, 66}, {27, 74},
                                         {28, 78},   {29, 80},   {30, 81}, {31, 82}, {32, 83}};
constexpr ScorePair QUEEN_MOBILITY[32] = {
    {-10, -20}, {-8, -15}, {-6, -10}, {-4, -5}, {-2, 0},  {0, 5},   {2, 10},  {4, 15},
    {6, 19},    {8, 23},   {10, 27},  {12, 29}, {13, 30}, {14, 30}, {15, 30}, {16, 30},
    {16, 30},   {16, 30},  {16, 30},  {16, 30}, {16, 30}, {16, 30}, {16, 30}, {16, 30},
    {16, 30},   {16, 30},  {16, 30},  {16, 30}, {16, 30}, {16, 30}, {16, 30}, {16, 30}};

// Outpost bonus by relative square, files a-h from relative rank 1 upwards.
// clang-format off
constexpr int KNIGHT_OUTPOST[64] = {
    0, 0, 0,  0,  0,  0,  0,  0,
    0, 0, 0,  0,  0,  0,  0,  0,
    0, 0, 5,  10, 10, 5,  0,  0,
    0, 5, 20, 30, 30, 20, 5,  0,
    0, 10, 30, 40, 40, 30, 10, 0,
    0, 5, 20, 20, 20, 20, 5,  0,
    0, 0, 0,  0,  0,  0,  0,  0,
    0, 0, 0,  0,  0,  0,  0,  0};
// clang-format on
// clang-format off
constexpr int BISHOP_OUTPOST[64] = {
    0, 0,  0,  0,  0,  0,  0,  0,
    0, 0,  0,  0,  0,  0,  0,  0,
    0, 0,  5,  5,  5,  5,  0,  0,
    0, 5,  10, 10, 10, 10, 5,  0,
    0, 10, 20, 20, 20, 20, 10, 0,
    0, 5,  8,  8,  8,  8,  5,  0,
    0, 0,  0,  0,  0,  0,  0,  0,
    0, 0,  0,  0,  0,  0,  0,  0};
// clang-format on

// [piece type]: how much a piece hitting the zone round the enemy king counts.
constexpr int ATTACKER_WEIGHT[8] = {0, 0, 2, 2, 3, 5, 0, 0};

constexpr int ROOK_OPEN_FILE_BONUS = 43;       // no pawn of either colour on the file
constexpr int ROOK_HALF_OPEN_FILE_BONUS = 19;  // only enemy pawns on the file
constexpr ScorePair ROOK_ON_SEVENTH_BONUS = {47, 98};
constexpr ScorePair QUEEN_ON_SEVENTH_BONUS = {27, 54};

// A rook with fewer moves than this beside its uncastled king is shut in and
// costs TRAPPED_ROOK_BASE less TRAPPED_ROOK_PER_MOVE per move it has left.
constexpr int TRAPPED_ROOK_MOBILITY_LIMIT = 7;
constexpr int TRAPPED_ROOK_BASE = 180;
constexpr int TRAPPED_ROOK_PER_MOVE = 16;
// Kings on files a-d shut in rooks on the files to their left, the others to their right.
constexpr File KINGSIDE_FIRST_FILE = FILE_E;
constexpr uint8_t ALL_FILES = 0xFF;

constexpr int TRAPPED_BISHOP_PENALTY = 300;
// Chess960 bishop in its corner behind an own pawn: with the next square
// along the diagonal occupied, with a pawn beside it that keeps it shut, or alone.
constexpr int CORNER_BISHOP_SHUT_PENALTY = 200;
constexpr int CORNER_BISHOP_PAWN_WALL_PENALTY = 100;
constexpr int CORNER_BISHOP_BLOCKED_PENALTY = 50;

// Relative squares used by the bishop tests.
constexpr Square A1 = 0, H1 = 7, B2 = 9, G2 = 14, B3 = 17, C3 = 18, F3 = 21, G3 = 22;
constexpr Square B6 = 41, G6 = 46, A7 = 48, H7 = 55, B8 = 57, G8 = 62;

// A bishop on relative a7 or h7 next to an enemy pawn it cannot safely take,
// and the square it would retreat to.
struct BishopTrap {
    Square bishop;
    Square pawn;
    Square retreat;
};
constexpr BishopTrap BISHOP_TRAPS[2] = {{A7, B6, B8}, {H7, G6, G8}};

// Squares around a corner bishop: the first diagonal step, the step beyond it
// and the square beside that first step which a second pawn would fill.
struct CornerBishop {
    Square bishop;
    Square diagonalStep;
    Square nextStep;
    Square sideSquare;
};
constexpr CornerBishop CORNER_BISHOPS[2] = {{A1, B2, B3, C3}, {H1, G2, G3, F3}};

template <Color Us, PieceType T>
Bitboard attackSetOf(const Board& board, Square s) {
    const Bitboard occupied = board.occupied();
    if constexpr (T == KNIGHT) return STEP_ATTACKS[WHITE_KNIGHT][s];
    // A bishop looks through its own queens, a rook through its own rooks and queens.
    if constexpr (T == BISHOP) return bishopAttacks(s, occupied & ~board.pieces(Us, QUEEN));
    if constexpr (T == ROOK)
        return rookAttacks(s, occupied & ~(board.pieces(Us, ROOK) | board.pieces(Us, QUEEN)));
    if constexpr (T == QUEEN) return queenAttacks(s, occupied);
}

template <PieceType T>
ScorePair mobilityBonus(int count) {
    if constexpr (T == KNIGHT) return {KNIGHT_MOBILITY[count], KNIGHT_MOBILITY[count]};
    if constexpr (T == BISHOP) return {BISHOP_MOBILITY[count], BISHOP_MOBILITY[count]};
    if constexpr (T == ROOK) return ROOK_MOBILITY[count];
    if constexpr (T == QUEEN) return QUEEN_MOBILITY[count];
}

void addToBoth(EvalContext& context, int value) {
    context.mgTotal += value;
    context.egTotal += value;
}

// A minor piece no enemy pawn can ever chase away, worth more when a pawn
// defends it and more again when no enemy minor piece can exchange it.
template <Color Us, PieceType T>
void addOutpostBonus(const Board& board, EvalContext& context, Square s) {
    constexpr Color Them = opponent(Us);
    if (PAWN_ATTACK_SPAN[Us][s] & board.pieces(Them, PAWN)) return;
    const int base = (T == KNIGHT ? KNIGHT_OUTPOST : BISHOP_OUTPOST)[relativeSquare<Us>(s)];
    if (base == 0) return;
    int bonus = base;
    if (STEP_ATTACKS[makePiece(Them, PAWN)][s] & board.pieces(Us, PAWN)) {
        bonus = base + base / 2;
        const bool noExchangingMinor = board.pieceTally[Them][KNIGHT] == 0 &&
                                       (board.pieces(Them, BISHOP) & SQUARE_SHADE_MASK[squareShade(s)]) == 0;
        if (noExchangingMinor) bonus = base + (base + base / 2);
    }
    addToBoth(context, SIGN<Us> * bonus);
}

template <Color Us>
bool rookShutInByKing(const Board& board, uint8_t pawnlessFiles, Square rook) {
    const Square king = board.kingSquareOf[Us];
    const File kingFile = fileOf(king);
    const File rookFile = fileOf(rook);
    const bool besideKing = relativeRank<Us>(king) == RANK_1 || rankOf(king) == rankOf(rook);
    if (!besideKing) return false;
    if (kingFile < KINGSIDE_FIRST_FILE) {
        const uint8_t filesLeftOfKing = static_cast<uint8_t>((1 << kingFile) - 1);
        return rookFile < kingFile && (pawnlessFiles & filesLeftOfKing) == 0;
    }
    const uint8_t filesRightOfKing = static_cast<uint8_t>(ALL_FILES & ~((2 << kingFile) - 1));
    return rookFile > kingFile && (pawnlessFiles & filesRightOfKing) == 0;
}

template <Color Us>
void addRookTerms(const Board& board, EvalContext& context, Square s, int mobility) {
    constexpr Color Them = opponent(Us);
    const uint8_t ownPawnless = context.pawnEntry->pawnlessFiles[Us];
    const int fileBit = 1 << fileOf(s);
    if (ownPawnless & fileBit) {
        const bool open = (context.pawnEntry->pawnlessFiles[Them] & fileBit) != 0;
        addToBoth(context, SIGN<Us> * (open ? ROOK_OPEN_FILE_BONUS : ROOK_HALF_OPEN_FILE_BONUS));
    }
    if (relativeRank<Us>(s) == RANK_7 && relativeRank<Us>(board.kingSquareOf[Them]) == RANK_8) {
        context.mgTotal += SIGN<Us> * ROOK_ON_SEVENTH_BONUS.mg;
        context.egTotal += SIGN<Us> * ROOK_ON_SEVENTH_BONUS.eg;
    }
    if (mobility < TRAPPED_ROOK_MOBILITY_LIMIT && !(ownPawnless & fileBit) &&
        rookShutInByKing<Us>(board, ownPawnless, s)) {
        int penalty = TRAPPED_ROOK_BASE - TRAPPED_ROOK_PER_MOVE * mobility;
        // The king may still free it by castling.
        if (board.castlingFlags & (shortCastleRight(Us) | longCastleRight(Us))) penalty >>= 1;
        context.mgTotal -= SIGN<Us> * penalty;
    }
}

template <Color Us>
void addQueenTerms(const Board& board, EvalContext& context, Square s) {
    constexpr Color Them = opponent(Us);
    if (relativeRank<Us>(s) == RANK_7 && relativeRank<Us>(board.kingSquareOf[Them]) == RANK_8) {
        context.mgTotal += SIGN<Us> * QUEEN_ON_SEVENTH_BONUS.mg;
        context.egTotal += SIGN<Us> * QUEEN_ON_SEVENTH_BONUS.eg;
    }
}

template <Color Us, PieceType T>
void evaluatePieceType(const Board& board, EvalContext& context) {
    constexpr Color Them = opponent(Us);
    const Bitboard ownPieces = board.colorOccupancy[Us];
    for (int i = 0; i < board.pieceTally[Us][T]; ++i) {
        const Square s = board.pieceSquares[Us][T][i];
        const Bitboard attacks = attackSetOf<Us, T>(board, s);
        context.attackMap[Us][T] |= attacks;

        if (attacks & context.enemyKingZone[Us]) {
            ++context.assailantCount[Us];
            context.assailantWeight[Us] += ATTACKER_WEIGHT[T];
            context.adjacentHits[Us] += countBits(attacks & context.attackMap[Them][KING]);
        }

        const int mobility = countBits(attacks & ~ownPieces);
        const ScorePair bonus = mobilityBonus<T>(mobility);
        context.mobilityMg += SIGN<Us> * bonus.mg;
        context.mobilityEg += SIGN<Us> * bonus.eg;

        if constexpr (T == KNIGHT || T == BISHOP) addOutpostBonus<Us, T>(board, context, s);
        if constexpr (T == ROOK) addRookTerms<Us>(board, context, s, mobility);
        if constexpr (T == QUEEN) addQueenTerms<Us>(board, context, s);
    }
}

// A bishop deep on the enemy side, shut in by a pawn it cannot safely take,
// with no safe square to step back to.
template <Color Us>
void penaliseTrappedBishops(const Board& board, EvalContext& context) {
    constexpr Color Them = opponent(Us);
    for (int i = 0; i < board.pieceTally[Us][BISHOP]; ++i) {
        const Square s = board.pieceSquares[Us][BISHOP][i];
        for (const BishopTrap& trap : BISHOP_TRAPS) {
            if (s != relativeSquare<Us>(trap.bishop)) continue;
            const Square pawn = relativeSquare<Us>(trap.pawn);
            const Square retreat = relativeSquare<Us>(trap.retreat);
            if (board.pieceOn(pawn) == makePiece(Them, PAWN) && board.seeValue(s, pawn) < 0 &&
                board.seeValue(s, retreat) < 0)
                addToBoth(context, -SIGN<Us> * TRAPPED_BISHOP_PENALTY);
        }
    }
}

// Chess960 only: a bishop in its corner whose diagonal an own pawn blocks.
template <Color Us>
void penaliseCornerBishops(const Board& board, EvalContext& context) {
    const Piece ownPawn = makePiece(Us, PAWN);
    for (int i = 0; i < board.pieceTally[Us][BISHOP]; ++i) {
        const Square s = board.pieceSquares[Us][BISHOP][i];
        for (const CornerBishop& corner : CORNER_BISHOPS) {
            if (s != relativeSquare<Us>(corner.bishop)) continue;
            if (board.pieceOn(relativeSquare<Us>(corner.diagonalStep)) != ownPawn) continue;
            int penalty = CORNER_BISHOP_BLOCKED_PENALTY;
            if (board.pieceOn(relativeSquare<Us>(corner.nextStep)) != BLANK)
                penalty = CORNER_BISHOP_SHUT_PENALTY;
            else if (board.pieceOn(relativeSquare<Us>(corner.sideSquare)) == ownPawn)
                penalty = CORNER_BISHOP_PAWN_WALL_PENALTY;
            addToBoth(context, -SIGN<Us> * penalty);
        }
    }
}

template <Color Us>
void evaluatePiecesOf(const Board& board, EvalContext& context) {
    evaluatePieceType<Us, KNIGHT>(board, context);
    evaluatePieceType<Us, BISHOP>(board, context);
    evaluatePieceType<Us, ROOK>(board, context);
    evaluatePieceType<Us, QUEEN>(board, context);
    penaliseTrappedBishops<Us>(board, context);
    if (context.settings->chess960) penaliseCornerBishops<Us>(board, context);

    Bitboard* attacks = context.attackMap[Us];
    attacks[0] =
        attacks[PAWN] | attacks[KNIGHT] | attacks[BISHOP] | attacks[ROOK] | attacks[QUEEN] | attacks[KING];
}

}  // namespace

void evaluatePieces(const Board& board, EvalContext& context) {
    evaluatePiecesOf<WHITE>(board, context);
    evaluatePiecesOf<BLACK>(board, context);
}

}  // namespace evalterms
