// The searches that threads run at a split node: each takes the node's
// remaining moves one by one from the shared sorter and searches them on its
// own board copy and stack, publishing results under the node's lock.
#include "movegen/sorter.h"
#include "search/search_params.h"
#include "search/split_node.h"
#include "search/threads.h"

namespace {

// Carries one move from the shared sorter to the thread that will search it, with the facts its
// extension, pruning and reduction are decided on. They are gathered before the move is played,
// because they describe it in the position of the node.
struct SplitMove {
    Move move;
    bool givesCheck;
    bool capture;
    bool passed;
    int number;  // counted over all threads at the node
};

// The next move of the node, NO_MOVE when they are used up.
SplitMove takeMove(SplitNode& node, const Board& board, SearchFrame& frame) {
    // node.lock must not be held by the caller: it is handed to the sorter here and locked again
    // below for the count.
    const Move move = node.sorter->nextMoveLocked(node.lock);
    if (move == NO_MOVE) return {NO_MOVE, false, false, false, 0};
    int number;
    {
        const std::lock_guard<std::mutex> guard(node.lock);
        // Continues from the moves the master had searched before the split. Another thread can
        // get in between the sorter call and this count, so numbers are unique but need not follow
        // the sorter's order.
        number = ++node.moveCount;
    }
    frame.currentMove = move;
    return {move, board.moveGivesCheck(move, node.dcCandidates), board.isCaptureMove(move),
            isPassedPawnPush(board, move), number};
}

// A cutoff: everybody else at the node stops.
void stopOthers(SplitNode& node, int threadId) {
    // Called with node.lock held. The calling thread is left out because its own loop ends once
    // the stored value has reached beta.
    for (int i = 0; i < MAX_THREADS; ++i)
        if (i != threadId && (i == node.master || node.recruited[i].load(std::memory_order_relaxed)))
            workerThreads[i].mustStop.store(true, std::memory_order_relaxed);
    // Threads busy at nodes opened below this one are not flagged above; cutoffAbove finds this
    // flag when it walks up their parent links.
    node.cutoff.store(true, std::memory_order_relaxed);
}

void leaveSplit(SplitNode& node, int threadId) {
    // Read before the count drops, since at zero the master may leave and open the node again.
    const int master = node.master;
    int stillWorking;
    {
        const std::lock_guard<std::mutex> guard(node.lock);
        // A master told to stop takes its recruits with it; one that merely ran out of moves lets
        // them finish theirs.
        if (threadId == master && threadShouldStop(threadId))
            for (int i = 0; i < MAX_THREADS; ++i)
                if (node.recruited[i].load(std::memory_order_relaxed))
                    workerThreads[i].mustStop.store(true, std::memory_order_relaxed);
        node.recruited[threadId].store(0, std::memory_order_relaxed);
        // The release pairs with the acquire load in waitIsOver, so a master that reads zero also
        // sees the results. With a master and two recruits the count goes 3, 2, 1, 0, and
        // fetch_sub returns the old value, hence the - 1.
        stillWorking = node.workerCount.fetch_sub(1, std::memory_order_release) - 1;
    }
    // The last one out releases the master's wait; the node may be reused from then on.
    if (stillWorking == 0 && threadId != master) signalThread(master);
}

}  // namespace

// Needs node.lock, as all threads of the node write to parentStack. At ply 3, pv[3] becomes the
// current move and pv[4] onwards comes from frame 4, up to and including the NO_MOVE that ends the
// line.
void copyPvToSplit(SearchFrame* parentStack, SearchFrame* ownStack, int ply) {
    const Move move = ownStack[ply].currentMove;
    parentStack[ply].pv[ply] = ownStack[ply].pv[ply] = move;
    for (int i = ply + 1; i < MAX_PLY; ++i) {
        const Move next = ownStack[ply + 1].pv[i];
        parentStack[ply].pv[i] = ownStack[ply].pv[i] = next;
        if (next == NO_MOVE) break;
    }
}

void searchSplitNonPV(SplitNode& node, int threadId) {
    Board board = node.board;
    SearchFrame* stack = node.stacks[threadId];
    const int ply = node.ply;
    const Depth depth = node.depth;
    const Value beta = node.beta.load(std::memory_order_relaxed);
    SearchFrame& frame = stack[ply];
    // Decided once for the node. With depth 6, quiet moves numbered 8 and up are then candidates
    // for pruning; a pruned move has used up its number but leaves bestValue alone.
    const bool useFutility =
        searchParams.useMainFutility && depth < searchParams.selectiveDepth && !board.inCheck();

    while (node.bestValue.load(std::memory_order_relaxed) < beta && !threadShouldStop(threadId)) {
        const SplitMove taken = takeMove(node, board, frame);
        const Move move = taken.move;
        if (move == NO_MOVE) break;
        const Depth extension = moveExtension(board, move, false, taken.givesCheck, false, false);
        const Depth newDepth = depth - ONE_PLY + extension;

        // History pruning only: there is no value-based futility at split nodes.
        if (useFutility && extension == 0 && !taken.capture && !taken.passed && !isPromotion(move) &&
            taken.number > depth + 1 && okToPruneMove(board, move, frame.threatMove, depth))
            continue;

        const bool reduce = extension == 0 && taken.number >= searchParams.fullDepthMovesNonPV &&
                            isReducible(frame, move, taken.capture, taken.passed);
        RestoreInfo info;
        board.doMove(move, info, node.dcCandidates);
        const Value value = searchNonPVChild(board, stack, beta, newDepth, ply, reduce, threadId);
        board.undoMove(move, info);

        // A stopped search unwinds with a value that means nothing, so it must not reach the node.
        if (threadShouldStop(threadId)) break;
        const std::lock_guard<std::mutex> guard(node.lock);
        // The stop test is repeated because another thread may have cut off while this one waited
        // for the lock.
        if (value > node.bestValue.load(std::memory_order_relaxed) && !threadShouldStop(threadId)) {
            node.bestValue.store(value, std::memory_order_relaxed);
            if (value >= beta) {
                copyPvToSplit(node.parentStack, stack, ply);
                stopOthers(node, threadId);
            }
        }
    }
    leaveSplit(node, threadId);
}

void searchSplitPV(SplitNode& node, int threadId) {
    Board board = node.board;
    SearchFrame* stack = node.stacks[threadId];
    const int ply = node.ply;
    const Depth depth = node.depth;
    const Value beta = node.beta.load(std::memory_order_relaxed);
    SearchFrame& frame = stack[ply];
    WorkerThread& thread = workerThreads[threadId];

    // Alpha is shared, so a raise by one thread narrows the window of the others at their next
    // move, and alpha at beta ends the loop for all.
    while (node.alpha.load(std::memory_order_relaxed) < beta && !threadShouldStop(threadId)) {
        const SplitMove taken = takeMove(node, board, frame);
        const Move move = taken.move;
        if (move == NO_MOVE) break;
        const Depth extension = moveExtension(board, move, true, taken.givesCheck, false, false);
        const Depth newDepth = depth - ONE_PLY + extension;
        const bool reduce = extension == 0 && taken.number >= searchParams.fullDepthMovesPV &&
                            isReducible(frame, move, taken.capture, taken.passed);

        RestoreInfo info;
        board.doMove(move, info, node.dcCandidates);
        // A null-window test, reduced for late quiet moves; a move that beats
        // alpha is searched again at full depth, then with the full window.
        Value alpha = node.alpha.load(std::memory_order_relaxed);
        // Lets an unreduced move pass the test below and go straight to the full-depth search.
        Value value = alpha + 1;
        if (reduce) {
            frame.reduction = LMR_REDUCTION;
            value = -searchNonPV(board, stack, -alpha, newDepth - LMR_REDUCTION, ply + 1, true,
                                 threadId);
        }
        if (value > alpha) {
            frame.reduction = 0;
            value = -searchNonPV(board, stack, -alpha, newDepth, ply + 1, true, threadId);
            // Alpha is read again since another thread may have raised it. If the test gave 35
            // against alpha 20 and alpha is now 40, the full-window search is skipped; a value at
            // or above beta needs none either.
            alpha = node.alpha.load(std::memory_order_relaxed);
            if (value > alpha && value < beta) {
                // While this flag is set, clockSaysStop counts the root as unsettled and holds
                // back its stop at six times the budget; the hard limit still applies.
                if (ply == 1 && searchState.currentRootMoveIndex == 1)
                    thread.plyOneReSearch.store(true, std::memory_order_relaxed);
                value = -searchPV(board, stack, -beta, -alpha, newDepth, ply + 1, threadId);
                thread.plyOneReSearch.store(false, std::memory_order_relaxed);
            }
        }
        board.undoMove(move, info);

        if (threadShouldStop(threadId)) break;
        const std::lock_guard<std::mutex> guard(node.lock);
        if (value > node.bestValue.load(std::memory_order_relaxed)) {
            // A value can improve bestValue without beating alpha; then neither alpha nor the line
            // changes.
            node.bestValue.store(value, std::memory_order_relaxed);
            if (value > node.alpha.load(std::memory_order_relaxed)) {
                node.alpha.store(value, std::memory_order_relaxed);
                copyPvToSplit(node.parentStack, stack, ply);
                if (value == mateInOneValue(ply)) frame.mateKiller = move;
                if (value >= beta) stopOthers(node, threadId);
            }
            notePlyOneValue(ply, value);
        }
    }
    // Every way out of the loop ends here, exactly once per thread, or workerCount would not reach
    // zero and the master would keep waiting.
    leaveSplit(node, threadId);
}
