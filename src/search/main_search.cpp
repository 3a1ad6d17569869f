// The main search below the root. searchPV searches the principal variation
// with an open window and only reduces late moves; searchNonPV searches every
// other node with a null window just below beta and carries the selectivity:
// null move with verification and threat detection, razoring, futility and
// history pruning, late-move reductions.
#include "eval/evaluate.h"
#include "movegen/history.h"
#include "movegen/sorter.h"
#include "search/root.h"
#include "search/search.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/split_node.h"
#include "search/threads.h"
#include "search/tt.h"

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

// Value-based futility: up to this depth, with the first margin below the
// shallow depth and the second growing by the step per depth unit above it.
constexpr Depth FUTILITY_MAX_DEPTH = 11;
constexpr Depth FUTILITY_SHALLOW_DEPTH = 4;
constexpr Value FUTILITY_MARGIN_STEP = 32;

// Late-move reductions above this depth.
constexpr Depth LMR_MIN_DEPTH = 3;

// Internal iterative deepening: from this depth, searched this much shallower.
constexpr Depth IID_MIN_DEPTH = 10;
constexpr Depth IID_REDUCTION = 4;

// A drop of the first root move's value by this much since the last iteration is a problem.
constexpr Value PROBLEM_AT_ROOT_MARGIN = 40;

// The last ply searched with moves; deeper nodes return the static evaluation.
constexpr int LAST_SEARCHED_PLY = 98;

Value staticEvaluation(const Board& board, int threadId) {
    EvalContext context;
    return evaluate(board, context, threadId);
}

Value nullMoveMargin(const Board& board, Depth depth) {
    const int plies = depth / ONE_PLY;
    const int index = plies < NULL_MOVE_MARGIN_LAST ? plies : NULL_MOVE_MARGIN_LAST;
    const int mgWeight = mgPhaseWeight(board.pieceMaterial[WHITE] + board.pieceMaterial[BLACK]);
    return interpolatePhase(NULL_MOVE_MARGIN_MG[index], NULL_MOVE_MARGIN_EG[index], mgWeight,
                            UNSCALED);
}

// Destination empty before the move, no promotion, no en passant.
bool isQuietMove(const Board& board, Move move) {
    return board.pieceOn(moveTo(move)) == BLANK && !isPromotion(move) && !isEnPassant(move);
}

// What the move loops of both node types need to know about a move.
struct MoveTraits {
    bool singleReply;
    bool givesCheck;
    bool capture;
    bool passed;
};

MoveTraits traitsOf(const Board& board, const MoveSorter& sorter, Move move, bool inCheck) {
    return {inCheck && sorter.phaseMoveCount() == 1, board.moveGivesCheck(move, sorter.dcCandidates),
            board.isCaptureMove(move), isPassedPawnPush(board, move)};
}

// The quiet move best caused a cutoff at this depth: the quiet moves searched
// before it failed, it succeeded, and it becomes the first killer.
void rewardCutoff(const Board& board, SearchFrame& frame, Move best, Depth depth,
                  const Move* searchedMoves, int searchedCount) {
    for (int i = 0; i < searchedCount - 1; ++i) {
        const Move move = searchedMoves[i];
        if (isQuietMove(board, move)) recordFailure(board.pieceOn(moveFrom(move)), move);
    }
    recordSuccess(board.pieceOn(moveFrom(best)), best, depth);
    if (best != frame.killer1) {
        frame.killer2 = frame.killer1;
        frame.killer1 = best;
    }
}

// The result of a node whose move loop found nothing to play.
Value noMoveValue(const Board& board, int ply) {
    return board.inCheck() ? matedValue(ply) : VALUE_DRAW;
}

// The node's work is abandoned: the whole search ends, or this thread's share of it.
bool mustUnwind(int threadId) {
    return searchState.searchAborted.load(std::memory_order_relaxed) || threadShouldStop(threadId);
}

// Offers the rest of the node's moves to idle threads after a move has been
// searched; true when they have been searched by the split.
bool splitRemainingMoves(const Board& board, SearchFrame* stack, int ply, Value& alpha, Value beta,
                         Value& bestValue, Depth depth, int moveCount, MoveSorter& sorter,
                         int threadId, bool pvNode) {
    return bestValue < beta && searchParams.threadCount > 1 &&
           depth >= searchParams.minimumSplitDepth &&
           searchState.iterationNumber < MAX_ITERATIONS && recruitAvailable(threadId) &&
           !mustUnwind(threadId) &&
           splitAt(board, stack, ply, alpha, beta, bestValue, depth, moveCount, sorter,
                   sorter.dcCandidates, threadId, pvNode);
}

}  // namespace

bool isReducible(const SearchFrame& frame, Move move, bool capture, bool passed) {
    return !capture && !isPromotion(move) && !passed && !isCastling(move) &&
           move != frame.killer1 && move != frame.killer2;
}

Value searchNonPVChild(Board& board, SearchFrame* stack, Value beta, Depth newDepth, int ply,
                       bool reduce, int threadId) {
    SearchFrame& frame = stack[ply];
    Value value = beta;
    if (reduce) {
        frame.reduction = LMR_REDUCTION;
        value = -searchNonPV(board, stack, 1 - beta, newDepth - LMR_REDUCTION, ply + 1, true, threadId);
    }
    if (!reduce || value >= beta) {
        frame.reduction = 0;
        value = -searchNonPV(board, stack, 1 - beta, newDepth, ply + 1, true, threadId);
    }
    return value;
}

void notePlyOneValue(int ply, Value value) {
    const int iteration = searchState.iterationNumber;
    if (ply == 1 && iteration > 1 &&
        -value <= searchState.iterationValues[iteration - 1] - PROBLEM_AT_ROOT_MARGIN)
        searchState.problemAtRoot.store(true, std::memory_order_relaxed);
}

bool enterNodeIsDraw(const Board& board, SearchFrame* stack, int ply, int threadId) {
    pollInput(stack, ply, threadId);
    return board.isDraw();
}

Value searchNonPV(Board& board, SearchFrame* stack, Value beta, Depth depth, int ply,
                  bool allowNullMove, int threadId) {
    // Abort: the value is discarded by the caller.
    if (mustUnwind(threadId)) return 0;
    // Horizon.
    if (depth < ONE_PLY) return quiescence(board, stack, beta - 1, beta, 0, ply, threadId);
    // Node count, frame set-up and draws.
    if (enterNodeIsDraw(board, stack, ply, threadId)) return VALUE_DRAW;
    // Stack limit.
    if (ply > LAST_SEARCHED_PLY) return staticEvaluation(board, threadId);
    // Mate distance: no line from here can beat a mate already found nearer the root.
    if (matedValue(ply) >= beta) return beta;
    if (mateInOneValue(ply) < beta) return beta - 1;

    SearchFrame& frame = stack[ply];

    // Transposition table: a deep enough bound on the right side of beta cuts;
    // mate bounds beyond beta are good at any depth.
    TransHit hit;
    Move ttMove = NO_MOVE;
    if (transTable.probe(board, hit)) {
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
    }

    // Approximate evaluation for the pruning decisions.
    const Value approximate = approximateEval(board);
    const bool inCheck = board.inCheck();
    bool mateThreat = false;

    const bool tryNullMove = !inCheck && allowNullMove && board.pieceMaterial[board.toMove] != 0 &&
                             approximate >= beta - NULL_MOVE_EVAL_MARGIN;
    if (tryNullMove) {
        // Null move: if passing still holds beta (less a small margin), a real move will too.
        // Skipped with king and pawns alone, where passing may be the only good "move".
        const Value margin = nullMoveMargin(board, depth);
        frame.currentMove = MOVE_NULL;
        RestoreInfo nullInfo;
        board.doNullMove(nullInfo);
        const Value nullValue = -searchNonPV(board, stack, margin - beta + 1,
                                             depth - NULL_MOVE_REDUCTION, ply + 1, false, threadId);
        board.undoNullMove(nullInfo);

        if (nullValue >= beta - margin) {
            // Null-move cut, verified at depth by a shallower search without passing.
            if (depth < NULL_VERIFY_MIN_DEPTH) return beta;
            const Value verified =
                searchNonPV(board, stack, beta, depth - NULL_VERIFY_REDUCTION, ply, false, threadId);
            if (verified >= beta) return beta;
        } else {
            // Threat detection: the move that refuted the pass.
            frame.threatMove = stack[ply + 1].currentMove;
            // A threat that follows from the opponent's reduced move means that
            // move deserved full depth: fail low so that the parent searches it again.
            if (depth < searchParams.threatDepth && stack[ply - 1].reduction != 0 &&
                frame.threatMove != NO_MOVE &&
                isThreatConnected(board, frame.threatMove, stack[ply - 1].currentMove))
                return beta - 1;
            mateThreat = nullValue == -mateInOneValue(ply + 1);
        }
    } else {
        // Razoring: far below beta, let the quiescence search decide.
        const bool razor = (depth < searchParams.razorDepth &&
                            approximate < beta - searchParams.razorMargin) ||
                           (depth < RAZOR_APPROX_DEPTH &&
                            approximate < beta - searchParams.razorApproxMargin);
        if (razor) {
            const Value v = quiescence(board, stack, beta - 1, beta, 0, ply, threadId);
            if (v < beta) return v;
        }
    }

    // Move loop.
    MoveSorter sorter(board, false, ttMove, frame.mateKiller, frame.killer1, frame.killer2, depth);
    const Bitboard dc = sorter.dcCandidates;
    const bool useFutility =
        searchParams.useMainFutility && depth < searchParams.selectiveDepth && !inCheck;
    Value futilityValue = VALUE_NONE;
    Value bestValue = -VALUE_INFINITE;
    Move searchedMoves[MAX_MOVES];
    int moveCount = 0;

    while (bestValue < beta && !threadShouldStop(threadId)) {
        const Move move = sorter.nextMove();
        if (move == NO_MOVE) break;
        const MoveTraits traits = traitsOf(board, sorter, move, inCheck);

        frame.currentMove = move;
        searchedMoves[moveCount++] = move;

        // Extensions.
        const Depth extension =
            moveExtension(board, move, false, traits.givesCheck, traits.singleReply, mateThreat);
        const Depth newDepth = depth - ONE_PLY + extension;

        if (useFutility && extension == 0 && !traits.capture && !traits.passed && !isPromotion(move)) {
            // History pruning: late quiet moves that rarely cut here are not even made.
            if (moveCount > depth + 1 && okToPruneMove(board, move, frame.threatMove, depth))
                continue;
            // Futility pruning: a quiet move cannot lift a hopeless static value to beta.
            if (depth <= FUTILITY_MAX_DEPTH && approximate < beta) {
                if (futilityValue == VALUE_NONE)
                    futilityValue = staticEvaluation(board, threadId) +
                                    (depth < FUTILITY_SHALLOW_DEPTH
                                         ? searchParams.futilityMargin1
                                         : searchParams.futilityMargin2 +
                                               (depth - FUTILITY_SHALLOW_DEPTH) * FUTILITY_MARGIN_STEP);
                if (futilityValue < beta) {
                    if (futilityValue > bestValue) bestValue = futilityValue;
                    continue;
                }
            }
        }

        RestoreInfo info;
        const bool reduce = depth > LMR_MIN_DEPTH && extension == 0 &&
                            moveCount >= searchParams.fullDepthMovesNonPV &&
                            isReducible(frame, move, traits.capture, traits.passed);
        board.doMove(move, info, dc);
        const Value value = searchNonPVChild(board, stack, beta, newDepth, ply, reduce, threadId);
        board.undoMove(move, info);

        if (value > bestValue) {
            bestValue = value;
            if (value >= beta) updatePv(stack, ply);
            if (value == mateInOneValue(ply)) frame.mateKiller = move;
        }
        Value splitAlpha = beta - 1;
        if (splitRemainingMoves(board, stack, ply, splitAlpha, beta, bestValue, depth, moveCount,
                                sorter, threadId, false))
            break;
    }

    // Node end: mate or stalemate, then the table and the cutoff statistics.
    if (moveCount == 0) return noMoveValue(board, ply);
    if (mustUnwind(threadId)) return bestValue;

    if (bestValue < beta) {
        transTable.save(board, valueToTable(bestValue, ply), depth, NO_MOVE, SCORE_AT_MOST);
    } else {
        const Move best = frame.pv[ply];
        if (isQuietMove(board, best)) rewardCutoff(board, frame, best, depth, searchedMoves, moveCount);
        transTable.save(board, valueToTable(bestValue, ply), depth, best, SCORE_AT_LEAST);
    }
    return bestValue;
}

Value searchPV(Board& board, SearchFrame* stack, Value alpha, Value beta, Depth depth, int ply,
               int threadId) {
    // Abort: the value is discarded by the caller.
    if (mustUnwind(threadId)) return 0;
    // Horizon.
    if (depth < ONE_PLY) return quiescence(board, stack, alpha, beta, 0, ply, threadId);
    // Node count, frame set-up and draws.
    if (enterNodeIsDraw(board, stack, ply, threadId)) return VALUE_DRAW;
    // Stack limit.
    if (ply > LAST_SEARCHED_PLY) return staticEvaluation(board, threadId);
    // Mate distance: the window shrinks to what is still reachable from this ply.
    const Value entryAlpha = alpha;
    if (matedValue(ply) > alpha) alpha = matedValue(ply);
    if (mateInOneValue(ply) < beta) beta = mateInOneValue(ply);
    if (alpha >= beta) return alpha;

    SearchFrame& frame = stack[ply];

    // Transposition table: only the move is used at PV nodes.
    TransHit hit;
    Move ttMove = transTable.probe(board, hit) ? hit.move : NO_MOVE;

    // Internal iterative deepening: without a stored move, a shallower search finds one.
    if (ttMove == NO_MOVE && depth >= IID_MIN_DEPTH) {
        searchPV(board, stack, alpha, beta, depth - IID_REDUCTION, ply, threadId);
        ttMove = frame.pv[ply];
    }

    // Mate threat: the opponent would mate at once if we passed.
    const bool mateThreat = searchParams.mateThreatExtension[1] > 0 &&
                            board.hasMateInOne(opponent(board.toMove));

    // Move loop.
    MoveSorter sorter(board, true, ttMove, frame.mateKiller, frame.killer1, frame.killer2, depth);
    const Bitboard dc = sorter.dcCandidates;
    const bool inCheck = board.inCheck();
    Value bestValue = -VALUE_INFINITE;
    Move searchedMoves[MAX_MOVES];
    int moveCount = 0;

    while (alpha < beta && !threadShouldStop(threadId)) {
        const Move move = sorter.nextMove();
        if (move == NO_MOVE) break;
        const MoveTraits traits = traitsOf(board, sorter, move, inCheck);

        frame.currentMove = move;
        searchedMoves[moveCount++] = move;

        // Extensions.
        const Depth extension = moveExtension(board, move, true, traits.givesCheck, traits.singleReply, mateThreat);
        const Depth newDepth = depth - ONE_PLY + extension;
        const bool reduce = depth > LMR_MIN_DEPTH && extension == 0 &&
                            moveCount >= searchParams.fullDepthMovesPV &&
                            isReducible(frame, move, traits.capture, traits.passed);

        RestoreInfo info;
        board.doMove(move, info, dc);
        Value value;
        if (moveCount == 1) {
            // The first move gets the full window.
            value = -searchPV(board, stack, -beta, -alpha, newDepth, ply + 1, threadId);
        } else {
            // Later moves: a null-window test, reduced for late quiet moves; a move
            // that beats alpha is searched again at full depth, then with the full window.
            if (reduce) {
                frame.reduction = LMR_REDUCTION;
                value = -searchNonPV(board, stack, -alpha, newDepth - LMR_REDUCTION, ply + 1, true,
                                     threadId);
            } else {
                value = alpha + 1;
            }
            if (value > alpha) {
                frame.reduction = 0;
                value = -searchNonPV(board, stack, -alpha, newDepth, ply + 1, true, threadId);
                if (value > alpha && value < beta) {
                    WorkerThread& worker = workerThreads[threadId];
                    if (ply == 1 && searchState.currentRootMoveIndex == 1)
                        worker.plyOneReSearch.store(true, std::memory_order_relaxed);
                    value = -searchPV(board, stack, -beta, -alpha, newDepth, ply + 1, threadId);
                    worker.plyOneReSearch.store(false, std::memory_order_relaxed);
                }
            }
        }
        board.undoMove(move, info);

        if (value > bestValue) {
            bestValue = value;
            if (value > alpha) {
                alpha = value;
                updatePv(stack, ply);
                if (value == mateInOneValue(ply)) frame.mateKiller = move;
            }
            notePlyOneValue(ply, value);
        }
        if (splitRemainingMoves(board, stack, ply, alpha, beta, bestValue, depth, moveCount, sorter,
                                threadId, true))
            break;
    }

    // Node end: mate or stalemate, then the table and the cutoff statistics.
    if (moveCount == 0) return noMoveValue(board, ply);
    if (mustUnwind(threadId)) return bestValue;

    if (bestValue <= entryAlpha) {
        transTable.save(board, valueToTable(bestValue, ply), depth, NO_MOVE, SCORE_AT_MOST);
    } else if (bestValue >= beta) {
        const Move best = frame.pv[ply];
        if (isQuietMove(board, best)) rewardCutoff(board, frame, best, depth, searchedMoves, moveCount);
        transTable.save(board, valueToTable(bestValue, ply), depth, best, SCORE_AT_LEAST);
    } else {
        transTable.save(board, valueToTable(bestValue, ply), depth, frame.pv[ply], SCORE_EXACT);
    }
    return bestValue;
}
