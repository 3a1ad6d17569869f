// The quiescence search: at the horizon, only captures, queen promotions and,
// at its first ply, quiet checks are searched until the position is quiet;
// out of check the side to move may stand pat on the static evaluation. In
// check every evasion is searched, so a mate is seen at any depth. No
// transposition table is used here.
#include "eval/score_cache.h"
#include "movegen/sorter.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/parallel/thread_pool.h"

namespace {

// The deepest ply a quiescence node searches moves at is one less.
constexpr int QUIESCENCE_LAST_PLY = 99;
// Futility pruning needs more than a rook of the mover's pieces, since in thin
// endings a capture can decide more than its material.
constexpr Value QUIESCENCE_FUTILITY_MIN_MATERIAL = PIECE_VALUE_MG[ROOK];

Value capturedValue(Piece captured) {
    const Value mg = contentValueMg(captured);
    const Value eg = contentValueEg(captured);
    return mg > eg ? mg : eg;
}

}  // namespace

Value quiescence(Board& board, WorkerThread& thread, SearchFrame* stack, Value alpha, Value beta, Depth depth,
                 int ply) {
    // Abort: the value is discarded by the caller.
    if (thread.search->searchAborted.load(std::memory_order_relaxed) || threadShouldStop(thread)) return 0;
    // Node count, frame set-up and draws.
    if (enterNodeIsDraw(board, thread, stack, ply)) return VALUE_DRAW;

    // Static evaluation, and the stack limit.
    const Evaluation evaluation = evaluateCached(board, thread.evalCaches, *thread.search->evalSettings);
    const Value staticValue = evaluation.value;
    if (ply >= QUIESCENCE_LAST_PLY) return staticValue;

    // Stand pat: out of check the side to move need not capture.
    const bool inCheck = board.inCheck();
    Value bestValue = -VALUE_INFINITE;
    if (!inCheck) {
        if (staticValue >= beta) return staticValue;
        bestValue = staticValue;
        if (staticValue > alpha) alpha = staticValue;
    }

    // Move loop: evasions in check, else captures, promotions and at depth 0 quiet checks.
    MoveSorter sorter(board, *thread.history, false, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, depth);
    const SearchParameters& params = thread.search->params;
    int moveCount = 0;

    while (alpha < beta) {
        const Move move = sorter.nextMove();
        if (move == NO_MOVE) break;
        const Bitboard dc = sorter.dcCandidates;
        const bool givesCheck = board.moveGivesCheck(move, dc, sorter.checkSquares);
        const bool passed = isPassedPawnPush(board, move);
        ++moveCount;
        stack[ply].currentMove = move;

        if (!inCheck && !isPromotion(move)) {
            const Piece mover = board.pieceOn(moveFrom(move));
            const Piece captured = board.pieceOn(moveTo(move));
            // Futility pruning: even winning the piece and a margin leaves us below alpha.
            if (params.useQuiescenceFutility && !givesCheck && !passed && beta - alpha == 1 &&
                board.pieceMaterial[board.toMove] > QUIESCENCE_FUTILITY_MIN_MATERIAL) {
                const Value futilityValue = staticValue + capturedValue(captured) + params.futilityMargin0 +
                                            evaluation.moverKingDanger;
                if (futilityValue < alpha) {
                    if (futilityValue > bestValue) bestValue = futilityValue;
                    continue;
                }
            }
            // Losing exchanges: a more valuable piece taking a lesser one that stays defended.
            if (contentValueMg(mover) > contentValueMg(captured) && board.seeValue(move) < 0) continue;
        }

        RestoreInfo info;
        board.doMove(move, info, dc);
        const Value value = -quiescence(board, thread, stack, -beta, -alpha, depth - ONE_PLY, ply + 1);
        board.undoMove(move, info);

        if (value > bestValue) {
            bestValue = value;
            if (value > alpha) {
                alpha = value;
                updatePv(stack, ply);
            }
        }
    }

    // Checkmate: in check with no evasion.
    if (inCheck && moveCount == 0) return matedValue(ply);
    return bestValue;
}
