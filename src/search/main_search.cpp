// The main search below the root. searchPV searches the principal variation
// with an open window and only reduces late moves; searchNonPV searches every
// other node with a null window just below beta and carries the selectivity:
// null move with verification and threat detection, razoring, futility and
// history pruning, late-move reductions. Both run their moves through the one
// move loop of their kind (move_loop.cpp).
#include "eval/evaluate.h"
#include "eval/score_cache.h"
#include "movegen/history.h"
#include "movegen/mate_queries.h"
#include "movegen/sorter.h"
#include "search/move_loop.h"
#include "search/poll.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/parallel/thread_pool.h"
#include "search/tt/tt.h"

namespace {

// Null-move margins by min(depth in plies, NULL_MOVE_MARGIN_LAST). [index]
constexpr int NULL_MOVE_MARGIN_LAST = 9;
constexpr Value NULL_MOVE_MARGIN_MG[NULL_MOVE_MARGIN_LAST + 1] = {-8, 6, -15, 9, 21, 34, 54, 59, 61, 61};
constexpr Value NULL_MOVE_MARGIN_EG[NULL_MOVE_MARGIN_LAST + 1] = {6, 0, -13, -9, -35, 12, 24, 9, 5, 5};
// Passing is tried only when the estimate is at most this far below beta.
constexpr Value NULL_MOVE_EVAL_MARGIN = 768;
constexpr Depth NULL_MOVE_REDUCTION = 8;
// From this depth a successful null move is confirmed by a shallower real search.
constexpr Depth NULL_VERIFY_MIN_DEPTH = 12;
constexpr Depth NULL_VERIFY_REDUCTION = 10;
constexpr ScaleFactor UNSCALED[2] = {SCALE_NORMAL, SCALE_NORMAL};

// Below this depth razoring also uses the small approximate-eval margin.
constexpr Depth RAZOR_APPROX_DEPTH = 4;

// Internal iterative deepening: from this depth, searched this much shallower.
constexpr Depth IID_MIN_DEPTH = 10;
constexpr Depth IID_REDUCTION = 4;

// The last ply searched with moves; deeper nodes return the static evaluation.
constexpr int LAST_SEARCHED_PLY = 98;

Value staticEvaluation(const Board& board, const WorkerThread& thread) {
    return evaluateCached(board, thread.evalCaches, *thread.search->evalSettings).value;
}

Value nullMoveMargin(const Board& board, Depth depth) {
    const int plies = depth / ONE_PLY;
    const int index = plies < NULL_MOVE_MARGIN_LAST ? plies : NULL_MOVE_MARGIN_LAST;
    const int mgWeight = mgPhaseWeight(board.pieceMaterial[WHITE] + board.pieceMaterial[BLACK]);
    return interpolatePhase(NULL_MOVE_MARGIN_MG[index], NULL_MOVE_MARGIN_EG[index], mgWeight, UNSCALED);
}

// Destination empty before the move, no promotion, no en passant.
bool isQuietMove(const Board& board, Move move) {
    return board.pieceOn(moveTo(move)) == BLANK && !isPromotion(move) && !isEnPassant(move);
}

// The quiet move best caused a cutoff at this depth: the quiet moves searched
// before it failed, it succeeded, and it becomes the first killer.
void rewardCutoff(HistoryTable& history, const Board& board, SearchFrame& frame, Move best, Depth depth,
                  const Move* searchedMoves, int searchedCount) {
    for (int i = 0; i < searchedCount - 1; ++i) {
        const Move move = searchedMoves[i];
        if (isQuietMove(board, move)) history.recordFailure(board.pieceOn(moveFrom(move)), move);
    }
    history.recordSuccess(board.pieceOn(moveFrom(best)), best, depth);
    if (best != frame.killer1) {
        frame.killer2 = frame.killer1;
        frame.killer1 = best;
    }
}

// The result of a node whose move loop found nothing to play.
Value noMoveValue(const Board& board, int ply) { return board.inCheck() ? matedValue(ply) : VALUE_DRAW; }

// The node's work is abandoned: the whole search ends, or this thread's share of it.
bool mustUnwind(WorkerThread& thread) {
    return thread.search->searchAborted.load(std::memory_order_relaxed) || threadShouldStop(thread);
}

// A node's result at its end: an upper bound without a move, a lower bound
// with the cutoff move (rewarded when quiet), or an exact value with its line.
void storeNodeResult(const MoveLoop& loop, Value entryAlpha) {
    const Board& board = loop.board;
    SearchFrame& frame = loop.stack[loop.ply];
    const SearchState& search = *loop.thread.search;
    TransTable& table = *search.transTable;
    FreshWriteBatch& writes = loop.thread.tableWrites;
    const Value stored = valueToTable(loop.bestValue, loop.ply);
    if (loop.bestValue <= entryAlpha) {
        table.save(board, stored, loop.depth, NO_MOVE, SCORE_AT_MOST, writes);
    } else if (loop.bestValue >= loop.beta) {
        const Move best = frame.pv[loop.ply];
        if (isQuietMove(board, best))
            rewardCutoff(*loop.thread.history, board, frame, best, loop.depth, loop.searchedMoves,
                         loop.moveCount);
        table.save(board, stored, loop.depth, best, SCORE_AT_LEAST, writes);
    } else {
        table.save(board, stored, loop.depth, frame.pv[loop.ply], SCORE_EXACT, writes);
    }
}

// The move loop of a node the thread searches alone.
MoveLoop ownNodeLoop(Board& board, WorkerThread& thread, SearchFrame* stack, int ply, Depth depth,
                     Value alpha, Value beta, MoveSorter& sorter, Move* searchedMoves) {
    return {.board = board,
            .thread = thread,
            .stack = stack,
            .ply = ply,
            .depth = depth,
            .alpha = alpha,
            .beta = beta,
            .sorter = sorter,
            .split = nullptr,
            .searchedMoves = searchedMoves};
}

// The null move, the threat it reveals and the razor, in that order.
struct Selectivity {
    bool done;    // the node's value is decided
    Value value;  // ... and it is this
    bool mateThreat;
};

Selectivity tryNullMoveOrRazor(Board& board, WorkerThread& thread, SearchFrame* stack, Value beta,
                               Depth depth, int ply, bool allowNullMove, Value approximate) {
    const SearchParameters& params = thread.search->params;
    SearchFrame& frame = stack[ply];
    const bool tryNullMove = !board.inCheck() && allowNullMove && board.pieceMaterial[board.toMove] != 0 &&
                             approximate >= beta - NULL_MOVE_EVAL_MARGIN;
    if (!tryNullMove) {
        // Razoring: far below beta, let the quiescence search decide.
        const bool razor = (depth < params.razorDepth && approximate < beta - params.razorMargin) ||
                           (depth < RAZOR_APPROX_DEPTH && approximate < beta - params.razorApproxMargin);
        if (razor) {
            const Value v = quiescence(board, thread, stack, beta - 1, beta, 0, ply);
            if (v < beta) return {true, v, false};
        }
        return {false, 0, false};
    }

    // Null move: if passing still holds beta (less a small margin), a real move will too.
    // Skipped with king and pawns alone, where passing may be the only good "move".
    const Value margin = nullMoveMargin(board, depth);
    frame.currentMove = MOVE_NULL;
    RestoreInfo nullInfo;
    board.doNullMove(nullInfo);
    if (depth - NULL_MOVE_REDUCTION >= ONE_PLY) thread.search->transTable->prefetch(board.positionKey);
    const Value nullValue =
        -searchNonPV(board, thread, stack, margin - beta + 1, depth - NULL_MOVE_REDUCTION, ply + 1, false);
    board.undoNullMove(nullInfo);

    if (nullValue >= beta - margin) {
        // Null-move cut, verified at depth by a shallower search without passing.
        if (depth < NULL_VERIFY_MIN_DEPTH) return {true, beta, false};
        const Value verified =
            searchNonPV(board, thread, stack, beta, depth - NULL_VERIFY_REDUCTION, ply, false);
        if (verified >= beta) return {true, beta, false};
        return {false, 0, false};
    }
    // Threat detection: the move that refuted the pass.
    frame.threatMove = stack[ply + 1].currentMove;
    // A threat that follows from the opponent's reduced move means that
    // move deserved full depth: fail low so that the parent searches it again.
    if (depth < params.threatDepth && stack[ply - 1].reduction != 0 && frame.threatMove != NO_MOVE &&
        isThreatConnected(board, frame.threatMove, stack[ply - 1].currentMove))
        return {true, beta - 1, false};
    return {false, 0, nullValue == -mateInOneValue(ply + 1)};
}

}  // namespace

bool enterNodeIsDraw(const Board& board, WorkerThread& thread, SearchFrame* stack, int ply) {
    pollInput(thread, stack, ply);
    return board.isDraw();
}

Value searchNonPV(Board& board, WorkerThread& thread, SearchFrame* stack, Value beta, Depth depth, int ply,
                  bool allowNullMove) {
    // Abort: the value is discarded by the caller.
    if (mustUnwind(thread)) return 0;
    // Horizon.
    if (depth < ONE_PLY) return quiescence(board, thread, stack, beta - 1, beta, 0, ply);
    // Node count, frame set-up and draws.
    if (enterNodeIsDraw(board, thread, stack, ply)) return VALUE_DRAW;
    // Stack limit.
    if (ply > LAST_SEARCHED_PLY) return staticEvaluation(board, thread);
    // Mate distance: no line from here can beat a mate already found nearer the root.
    if (matedValue(ply) >= beta) return beta;
    if (mateInOneValue(ply) < beta) return beta - 1;

    SearchFrame& frame = stack[ply];

    // Transposition table: a deep enough bound on the right side of beta cuts;
    // mate bounds beyond beta are good at any depth.
    TransHit hit;
    Move ttMove = NO_MOVE;
    bool allMovesExpected = false;
    if (thread.search->transTable->probe(board, hit)) {
        ttMove = hit.move;
        const Value v = valueFromTable(hit.value, ply);
        const bool usable = hit.depth >= depth || v >= (beta > MATE_BOUND ? beta : MATE_BOUND) ||
                            v < (beta < -MATE_BOUND ? beta : -MATE_BOUND);
        const bool lowerBound = hit.kind == SCORE_AT_LEAST || hit.kind == SCORE_EXACT;
        const bool upperBound = hit.kind == SCORE_AT_MOST || hit.kind == SCORE_EXACT;
        if (usable && ((lowerBound && v >= beta) || (upperBound && v < beta))) {
            frame.currentMove = hit.move;
            return v;
        }
        // Not in check: a single reply is extended, which a shared move never is.
        allMovesExpected = hit.kind == SCORE_AT_MOST && v < beta && !board.inCheck();
    }

    // Approximate evaluation for the pruning decisions; null move, threats, razoring.
    const Value approximate = approximateEval(board);
    const Selectivity selectivity =
        tryNullMoveOrRazor(board, thread, stack, beta, depth, ply, allowNullMove, approximate);
    if (selectivity.done) return selectivity.value;

    // Move loop.
    MoveSorter sorter(board, *thread.history, false, ttMove, frame.mateKiller, frame.killer1, frame.killer2,
                      depth);
    Move searchedMoves[MAX_MOVES];
    MoveLoop loop = ownNodeLoop(board, thread, stack, ply, depth, beta - 1, beta, sorter, searchedMoves);
    loop.inCheck = board.inCheck();
    loop.mateThreat = selectivity.mateThreat;
    loop.mayPrune = mayPruneAt(thread.search->params, depth, loop.inCheck);
    loop.approximate = approximate;
    loop.allMovesExpected = allMovesExpected;
    searchMoves<false, false>(loop);

    // Node end: mate or stalemate, then the table and the cutoff statistics.
    if (loop.moveCount == 0 && loop.splitMoveCount == 0) return noMoveValue(board, ply);
    if (mustUnwind(thread)) return loop.bestValue;
    storeNodeResult(loop, beta - 1);
    return loop.bestValue;
}

Value searchPV(Board& board, WorkerThread& thread, SearchFrame* stack, Value alpha, Value beta, Depth depth,
               int ply) {
    // Abort: the value is discarded by the caller.
    if (mustUnwind(thread)) return 0;
    // Horizon.
    if (depth < ONE_PLY) return quiescence(board, thread, stack, alpha, beta, 0, ply);
    // Node count, frame set-up and draws.
    if (enterNodeIsDraw(board, thread, stack, ply)) return VALUE_DRAW;
    // Stack limit.
    if (ply > LAST_SEARCHED_PLY) return staticEvaluation(board, thread);
    // Mate distance: the window shrinks to what is still reachable from this ply.
    const Value entryAlpha = alpha;
    if (matedValue(ply) > alpha) alpha = matedValue(ply);
    if (mateInOneValue(ply) < beta) beta = mateInOneValue(ply);
    if (alpha >= beta) return alpha;

    SearchFrame& frame = stack[ply];

    // Transposition table: only the move is used at PV nodes.
    TransHit hit;
    Move ttMove = thread.search->transTable->probe(board, hit) ? hit.move : NO_MOVE;

    // Internal iterative deepening: without a stored move, a shallower search finds one.
    if (ttMove == NO_MOVE && depth >= IID_MIN_DEPTH) {
        searchPV(board, thread, stack, alpha, beta, depth - IID_REDUCTION, ply);
        ttMove = frame.pv[ply];
    }

    // Mate threat: the opponent would mate at once if we passed.
    const bool mateThreat =
        thread.search->params.mateThreatExtension[1] > 0 && hasMateInOne(board, opponent(board.toMove));

    // Move loop.
    MoveSorter sorter(board, *thread.history, true, ttMove, frame.mateKiller, frame.killer1, frame.killer2,
                      depth);
    Move searchedMoves[MAX_MOVES];
    MoveLoop loop = ownNodeLoop(board, thread, stack, ply, depth, alpha, beta, sorter, searchedMoves);
    loop.mateThreat = mateThreat;
    loop.inCheck = board.inCheck();
    searchMoves<true, false>(loop);

    // Node end: mate or stalemate, then the table and the cutoff statistics.
    if (loop.moveCount == 0) return noMoveValue(board, ply);
    if (mustUnwind(thread)) return loop.bestValue;
    storeNodeResult(loop, entryAlpha);
    return loop.bestValue;
}
