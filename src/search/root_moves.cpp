// The root moves: their table, scored once by a quiescence search, and one
// iteration over them with a full window for the first MultiPV moves and a
// null window, searched again when it fails high, for the others.
#include <algorithm>

#include "movegen/movegen.h"
#include "search/poll.h"
#include "search/report.h"
#include "search/root.h"

namespace {

// A root move is obvious when every other one scores this much lower.
constexpr Value OBVIOUS_MOVE_MARGIN = 512;

bool searchAborted(const SearchState& search) { return search.searchAborted.load(std::memory_order_relaxed); }

// Copies a NO_MOVE-ended line of at most MAX_PLY moves; the copy is always ended.
void copyLine(const Move* from, Move* to) {
    int k = 0;
    for (; k < MAX_PLY && from[k] != NO_MOVE; ++k) to[k] = from[k];
    to[k] = NO_MOVE;
}

// The first MultiPV moves get the full window; the time rules hear how it went.
Value searchFullWindow(RootSearch& root, Depth newDepth) {
    SearchState& search = root.search;
    const Value value =
        -searchPV(root.board, root.thread, root.stack, -VALUE_INFINITE, VALUE_INFINITE, newDepth, 1);
    search.time.firstMovesValue(search.iterationNumber, value);
    return value;
}

// Stable: an entry passes only entries of strictly lower score.
void sortSearchedLines(RootMoveTable& table, int lastSearched) {
    for (int k = 1; k <= lastSearched; ++k) {
        const RootMoveEntry moving = table.entries[k];
        int j = k;
        for (; j > 0 && table.entries[j - 1].score < moving.score; --j)
            table.entries[j] = table.entries[j - 1];
        table.entries[j] = moving;
    }
}

// With several PVs: the lines searched so far ordered by score and reported;
// the new alpha is the weakest score among the first MultiPV. The line
// reported first is kept for "bestmove": later sorts may reorder lines of
// equal score.
Value storeMultiPvResult(RootSearch& root, int index) {
    sortSearchedLines(root.table, index);
    reportMultiPv(root, index);
    copyLine(root.table.entries[0].pv, root.firstReportedLine);
    return root.table.entries[std::min(root.search.params.multiPvCount - 1, index)].score;
}

// A new result of the entry's move: its score and line, the time rules told
// of a new best move, and the report.
Value storeResult(RootSearch& root, int index, Value value) {
    SearchState& search = root.search;
    RootMoveEntry& entry = root.table.entries[index];
    entry.score = value;
    updatePv(root.stack, 0);
    copyLine(root.stack[0].pv, root.rootLine);
    copyLine(root.rootLine, entry.pv);
    if (search.params.multiPvCount > 1) return storeMultiPvResult(root, index);
    search.time.newBestMove(search.iterationNumber, index, value);
    reportNewBest(root, value);
    return value;
}

}  // namespace

void buildRootTable(RootSearch& root, const Move* searchMoves) {
    MoveListEntry legalMoves[MAX_MOVES];
    const int legalCount = generateLegalMoves(root.board, legalMoves);
    RootMoveTable& table = root.table;
    table.count = 0;
    for (int k = 0; k < legalCount; ++k) {
        const Move move = legalMoves[k].move;
        if (!listAdmits(searchMoves, move)) continue;
        RootMoveEntry& entry = table.entries[table.count++];
        entry.move = move;
        entry.moveNodes = 0;
        entry.cumulativeNodes = 0;
        RestoreInfo info;
        root.board.doMove(move, info);
        entry.score =
            -quiescence(root.board, root.thread, root.scoringStack, -VALUE_INFINITE, VALUE_INFINITE, 0, 1);
        root.board.undoMove(move, info);
        entry.pv[0] = move;
        entry.pv[1] = NO_MOVE;
        // A score cut off by a limit, "stop" or "quit" proves nothing: that move
        // goes last, and the moves not scored yet are left out, so that the
        // answer is the best move scored, or without one the first legal move.
        if (searchAborted(root.search)) {
            entry.score = -VALUE_INFINITE;
            break;
        }
    }
    sortRootMoves(table);
}

Move findObviousMove(const RootMoveTable& table) {
    if (table.count == 0) return NO_MOVE;
    const Value bar = table.entries[0].score - OBVIOUS_MOVE_MARGIN;
    for (int k = 1; k < table.count; ++k)
        if (table.entries[k].score >= bar) return NO_MOVE;
    return table.entries[0].move;
}

void sortRootMoves(RootMoveTable& table) {
    RootMoveEntry* entries = table.entries;
    for (int k = 1; k < table.count; ++k) {
        const RootMoveEntry moving = entries[k];
        int j = k;
        for (; j > 0; --j) {
            const RootMoveEntry& earlier = entries[j - 1];
            const bool passes = earlier.score < moving.score ||
                                (earlier.score == moving.score && earlier.moveNodes <= moving.moveNodes);
            if (!passes) break;
            entries[j] = earlier;
        }
        entries[j] = moving;
    }
}

Value searchRootMoves(RootSearch& root) {
    SearchState& search = root.search;
    Board& board = root.board;
    RootMoveTable& table = root.table;
    const int iteration = search.iterationNumber;
    const int multiPv = search.params.multiPvCount;
    const Bitboard discoverers = board.discoveryCandidatesOf(board.toMove);
    Value alpha = -VALUE_INFINITE;

    for (int i = 0; i < table.count && !searchAborted(search); ++i) {
        RootMoveEntry& entry = table.entries[i];
        const Move move = entry.move;
        search.time.rootMoveStarted(i + 1);
        const int64_t nodesBefore = totalNodes(search);
        root.stack[0].currentMove = move;
        reportCurrentMove(search, move, i + 1);

        const Depth newDepth = moveExtension(search.params, board, move, true,
                                             board.moveGivesCheck(move, discoverers), false, false) +
                               (iteration - 1) * ONE_PLY;
        RestoreInfo info;
        board.doMove(move, info, discoverers);
        const Value value = i < multiPv ? searchFullWindow(root, newDepth)
                                        : searchLaterMove(board, root.thread, root.stack, 0, alpha,
                                                          VALUE_INFINITE, newDepth, false);
        board.undoMove(move, info);
        // An interrupted search proves nothing: the entry keeps what it had.
        if (searchAborted(search)) break;

        const int64_t spent = totalNodes(search) - nodesBefore;
        entry.moveNodes = spent;
        entry.cumulativeNodes += spent;

        if (value > alpha || i < multiPv)
            alpha = storeResult(root, i, value);
        else
            entry.score = -VALUE_INFINITE;
    }
    return alpha;
}
