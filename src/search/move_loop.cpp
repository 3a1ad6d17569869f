#include "search/move_loop.h"

#include <mutex>

#include "eval/score_cache.h"
#include "movegen/sorter.h"
#include "search/search_state.h"
#include "search/parallel/split_node.h"
#include "search/parallel/thread_pool.h"
#include "search/tt/tt.h"

namespace {

// How a thread's share of a split node differs from a node it searches alone.
// A node is shared after its first move, or before it only when not in check,
// so a single reply is never among the shared moves; the history at a cutoff
// learns only from the moves the master searched itself; and a share is not
// split again.
// The mate threat and the estimate behind value futility come from the master,
// so that the helpers prune and extend as the master alone would.
struct LoopRules {
    bool extendSingleReply;
    bool offerSplit;
};
constexpr LoopRules OWN_NODE_RULES{true, true};
constexpr LoopRules SPLIT_SHARE_RULES{false, false};

// Late-move reductions above this depth.
constexpr Depth LMR_MIN_DEPTH = 3;

// Value-based futility: up to this depth, with the first margin below the
// shallow depth and the second growing by the step per depth unit above it.
constexpr Depth FUTILITY_MAX_DEPTH = 11;
constexpr Depth FUTILITY_SHALLOW_DEPTH = 4;
constexpr Value FUTILITY_MARGIN_STEP = 32;

struct TakenMove {
    Move move;
    int number;  // 1 for the node's first move, counted over all threads at a split node
    bool givesCheck;
    bool capture;
    bool passed;
};

template <bool AtSplit>
TakenMove takeMove(MoveLoop& loop, SearchFrame& frame) {
    Move move;
    int number;
    if constexpr (AtSplit) {
        // The move and its number under one taking of the lock.
        SplitNode& node = *loop.split;
        const std::lock_guard<SpinLock> guard(node.lock);
        move = node.sorter->nextMove();
        if (move == NO_MOVE) return {NO_MOVE, 0, false, false, false};
        number = ++node.moveCount;
    } else {
        move = loop.sorter.nextMove();
        if (move == NO_MOVE) return {NO_MOVE, 0, false, false, false};
        loop.searchedMoves[loop.moveCount] = move;
        number = ++loop.moveCount;
    }
    frame.currentMove = move;
    const Board& board = loop.board;
    return {move, number, board.moveGivesCheck(move, loop.sorter.dcCandidates, loop.sorter.checkSquares),
            board.isCaptureMove(move), isPassedPawnPush(board, move)};
}

// The node's alpha as it stands: at a split node other threads may raise it.
template <bool PvNode, bool AtSplit>
Value currentAlpha(const MoveLoop& loop) {
    if constexpr (PvNode && AtSplit) return loop.split->alpha.load(std::memory_order_relaxed);
    return loop.alpha;
}

template <bool PvNode, bool AtSplit>
Value currentBest(const MoveLoop& loop) {
    if constexpr (AtSplit) return loop.split->bestValue.load(std::memory_order_relaxed);
    return loop.bestValue;
}

// The loop goes on while the window is open: alpha below beta at PV nodes,
// no value yet at beta at non-PV nodes.
template <bool PvNode, bool AtSplit>
bool windowOpen(const MoveLoop& loop) {
    if constexpr (PvNode) return currentAlpha<PvNode, AtSplit>(loop) < loop.beta;
    return currentBest<PvNode, AtSplit>(loop) < loop.beta;
}

Value staticEvaluation(const MoveLoop& loop) {
    return evaluateCached(loop.board, loop.thread.evalCaches, *loop.thread.search->evalSettings).value;
}

// A move pruned by value futility leaves its futility value as a bound on the
// node's value: at a split node the shared best value takes it, under the lock.
template <bool AtSplit>
void keepFutileValue(MoveLoop& loop, Value value) {
    if constexpr (AtSplit) {
        SplitNode& node = *loop.split;
        if (value <= node.bestValue.load(std::memory_order_relaxed)) return;
        const std::lock_guard<SpinLock> guard(node.lock);
        if (value > node.bestValue.load(std::memory_order_relaxed))
            node.bestValue.store(value, std::memory_order_relaxed);
    } else if (value > loop.bestValue) {
        loop.bestValue = value;
    }
}

// Pruning at non-PV nodes, of quiet moves that are not extended.
template <bool AtSplit>
bool pruneMove(MoveLoop& loop, const TakenMove& taken, const SearchFrame& frame) {
    const Depth depth = loop.depth;
    // History pruning: late quiet moves that rarely cut here are not even made.
    if (taken.number > depth + 1 &&
        okToPruneMove(*loop.thread.history, loop.board, taken.move, frame.threatMove, depth))
        return true;
    // Futility pruning: a quiet move cannot lift a hopeless static value to beta.
    if (depth > FUTILITY_MAX_DEPTH || loop.approximate >= loop.beta) return false;
    const SearchParameters& params = loop.thread.search->params;
    if (loop.futilityValue == VALUE_NONE)
        loop.futilityValue =
            staticEvaluation(loop) +
            (depth < FUTILITY_SHALLOW_DEPTH
                 ? params.futilityMargin1
                 : params.futilityMargin2 + (depth - FUTILITY_SHALLOW_DEPTH) * FUTILITY_MARGIN_STEP);
    if (loop.futilityValue >= loop.beta) return false;
    keepFutileValue<AtSplit>(loop, loop.futilityValue);
    return true;
}

// Below the first root move (ply 1), a value far under the last iteration's
// warns the root.
void notePlyOneValue(SearchState& search, int ply, Value value) {
    if (ply == 1) search.time.plyOneValue(search.iterationNumber, -value);
}

// A cutoff at a split node: everybody else there stops.
void stopOthers(SplitNode& node, const WorkerThread& thread) {
    WorkerThread* threads = thread.search->threads;
    for (int i = 0; i < thread.search->params.threadCount; ++i)
        if (i != thread.id && (i == node.master || node.recruited[i].load(std::memory_order_relaxed)))
            threads[i].mustStop.store(true, std::memory_order_relaxed);
    node.cutoff.store(true, std::memory_order_relaxed);
}

// A searched move's value: a new best, a new alpha (with its line), a mate
// killer; at a split node published under the node's lock, unless the
// thread has been told to stop, and a cutoff there stops the others.
template <bool PvNode, bool AtSplit>
void recordValue(MoveLoop& loop, Move move, Value value) {
    SearchFrame& frame = loop.stack[loop.ply];
    if constexpr (AtSplit) {
        SplitNode& node = *loop.split;
        // The best value only rises while the node is open: a value at or
        // below it now changes nothing and needs no lock.
        if (threadShouldStop(loop.thread) || value <= node.bestValue.load(std::memory_order_relaxed)) return;
        const std::lock_guard<SpinLock> guard(node.lock);
        if (value <= node.bestValue.load(std::memory_order_relaxed) || threadShouldStop(loop.thread)) return;
        node.bestValue.store(value, std::memory_order_relaxed);
        if (value > node.alpha.load(std::memory_order_relaxed)) {
            if (PvNode) node.alpha.store(value, std::memory_order_relaxed);
            copyPvToSplit(node.parentStack, loop.stack, loop.ply);
            if (value == mateInOneValue(loop.ply)) frame.mateKiller = move;
            if (value >= loop.beta) stopOthers(node, loop.thread);
        }
    } else {
        if (value <= loop.bestValue) return;
        loop.bestValue = value;
        if (value > loop.alpha) {
            if (PvNode) loop.alpha = value;
            updatePv(loop.stack, loop.ply);
            if (value == mateInOneValue(loop.ply)) frame.mateKiller = move;
        }
    }
    if (PvNode) notePlyOneValue(*loop.thread.search, loop.ply, value);
}

bool mustUnwind(WorkerThread& thread) {
    return thread.search->searchAborted.load(std::memory_order_relaxed) || threadShouldStop(thread);
}

// Offers the rest of the node's moves to idle threads after a move has been
// searched, or all of them before the first where every move is expected to
// fail low; true when they have been searched by the split.
bool splitRemainingMoves(MoveLoop& loop, bool pvNode) {
    const SearchState& search = *loop.thread.search;
    return loop.bestValue < loop.beta && search.params.threadCount > 1 &&
           loop.depth >= search.params.minimumSplitDepth && search.iterationNumber < MAX_ITERATIONS &&
           search.pool->recruitAvailable(loop.thread) && !mustUnwind(loop.thread) &&
           search.pool->splitAt(loop, pvNode);
}

}  // namespace

Value searchLaterMove(Board& board, WorkerThread& thread, SearchFrame* stack, int ply, Value alpha,
                      Value beta, Depth newDepth, bool reduce, const std::atomic<Value>* sharedAlpha) {
    SearchFrame& frame = stack[ply];
    Value value = alpha + 1;
    if (reduce) {
        frame.reduction = LMR_REDUCTION;
        value = -searchNonPV(board, thread, stack, -alpha, newDepth - LMR_REDUCTION, ply + 1, true);
    }
    if (value <= alpha) return value;
    frame.reduction = 0;
    value = -searchNonPV(board, thread, stack, -alpha, newDepth, ply + 1, true);
    if (sharedAlpha != nullptr) alpha = sharedAlpha->load(std::memory_order_relaxed);
    if (value <= alpha || value >= beta) return value;
    // A PV move beat alpha: the clock rules give an unsettled root more time.
    SearchState& search = *thread.search;
    if (ply == 0)
        search.time.rootReSearched();
    else if (ply == 1 && search.time.onFirstRootMove())
        thread.plyOneReSearch.store(true, std::memory_order_relaxed);
    value = -searchPV(board, thread, stack, -beta, -alpha, newDepth, ply + 1);
    thread.plyOneReSearch.store(false, std::memory_order_relaxed);
    return value;
}

bool isReducible(const SearchFrame& frame, Move move, bool capture, bool passed) {
    return !capture && !isPromotion(move) && !passed && !isCastling(move) && move != frame.killer1 &&
           move != frame.killer2;
}

bool mayPruneAt(const SearchParameters& params, Depth depth, bool inCheck) {
    return params.useMainFutility && depth < params.selectiveDepth && !inCheck;
}

template <bool PvNode, bool AtSplit>
void searchMoves(MoveLoop& loop) {
    constexpr LoopRules rules = AtSplit ? SPLIT_SHARE_RULES : OWN_NODE_RULES;
    Board& board = loop.board;
    WorkerThread& thread = loop.thread;
    SearchFrame& frame = loop.stack[loop.ply];
    const SearchParameters& params = thread.search->params;
    const int fullDepthMoves = PvNode ? params.fullDepthMovesPV : params.fullDepthMovesNonPV;

    if (rules.offerSplit && loop.allMovesExpected && splitRemainingMoves(loop, PvNode)) return;
    while (windowOpen<PvNode, AtSplit>(loop) && !threadShouldStop(thread)) {
        const TakenMove taken = takeMove<AtSplit>(loop, frame);
        const Move move = taken.move;
        if (move == NO_MOVE) break;

        // Extensions.
        const bool singleReply = rules.extendSingleReply && loop.inCheck && loop.sorter.phaseMoveCount() == 1;
        const Depth extension =
            moveExtension(params, board, move, PvNode, taken.givesCheck, singleReply, loop.mateThreat);
        const Depth newDepth = loop.depth - ONE_PLY + extension;

        // Pruning of quiet moves at non-PV nodes.
        if (!PvNode && loop.mayPrune && extension == 0 && !taken.capture && !taken.passed &&
            !isPromotion(move) && pruneMove<AtSplit>(loop, taken, frame))
            continue;

        // Late-move reduction for late quiet moves.
        const bool reduce = loop.depth > LMR_MIN_DEPTH && extension == 0 && taken.number >= fullDepthMoves &&
                            isReducible(frame, move, taken.capture, taken.passed);

        RestoreInfo info;
        board.doMove(move, info, loop.sorter.dcCandidates);
        if (newDepth >= ONE_PLY) thread.search->transTable->prefetch(board.positionKey);
        Value value;
        if (PvNode && taken.number == 1) {
            // The first move of a PV node gets the full window.
            value = -searchPV(board, thread, loop.stack, -loop.beta, -loop.alpha, newDepth, loop.ply + 1);
        } else {
            const std::atomic<Value>* sharedAlpha = PvNode && AtSplit ? &loop.split->alpha : nullptr;
            value = searchLaterMove(board, thread, loop.stack, loop.ply, currentAlpha<PvNode, AtSplit>(loop),
                                    loop.beta, newDepth, reduce, sharedAlpha);
        }
        board.undoMove(move, info);

        recordValue<PvNode, AtSplit>(loop, move, value);
        if (rules.offerSplit && splitRemainingMoves(loop, PvNode)) break;
    }
}

template void searchMoves<true, false>(MoveLoop&);
template void searchMoves<false, false>(MoveLoop&);
template void searchMoves<true, true>(MoveLoop&);
template void searchMoves<false, true>(MoveLoop&);
