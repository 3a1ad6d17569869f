#include "movegen/sorter.h"

#include <utility>

namespace {

// Index one step before the first phase of each sequence in SORTER_PHASES.
constexpr int mainSequenceStart = -1;
// nextMove advances before it prepares a phase, so starting at 5 makes entry 6, the evasions, the
// first one prepared. Any change to SORTER_PHASES must keep these indices in step.
constexpr int evasionSequenceStart = 5;
constexpr int quiescenceWithChecksStart = 7;
constexpr int quiescenceSequenceStart = 10;
static_assert(SORTER_PHASES[mainSequenceStart + 1] == PHASE_TT_MOVE &&
                  SORTER_PHASES[evasionSequenceStart] == PHASE_STOP &&
                  SORTER_PHASES[evasionSequenceStart + 1] == PHASE_EVASIONS &&
                  SORTER_PHASES[quiescenceWithChecksStart + 2] == PHASE_QUIET_CHECKS &&
                  SORTER_PHASES[quiescenceSequenceStart] == PHASE_STOP &&
                  SORTER_PHASES[quiescenceSequenceStart + 1] == PHASE_QUIESCENCE_CAPTURES,
              "each start lies one step before its sequence");

// Scores of the sorter's phases (captures use victim values in PIECE_VALUE_MG units).
constexpr int32_t PROMOTION_SCORE = PIECE_VALUE_MG[QUEEN];
constexpr int32_t KILLER1_SCORE = HISTORY_MAX + 2;
constexpr int32_t KILLER2_SCORE = HISTORY_MAX + 1;
// Stays on top as long as an exchange gains less than 50000, because a capture that loses nothing
// scores its exchange plus 50000.
constexpr int32_t TT_EVASION_SCORE = 100000;
// Lifts captures that do not lose material above every quiet evasion.
constexpr int32_t SAFE_CAPTURE_EVASION_BONUS = 50000;
// A quiescence capture scores v - v / 64 for a victim worth v.
constexpr int32_t QUIESCENCE_VICTIM_DIVISOR = 64;

// How many picks are full selections; later picks take the list in order.
constexpr int QUIET_SELECTION_PICKS = 12;
constexpr int QUIESCENCE_SELECTION_PICKS = 4;

// Value of the piece on the square, 0 for an empty one (the en-passant destination).
Value victimValue(const Board& board, Square s) {
    const Piece piece = board.squareContent[s];
    return piece == BLANK ? 0 : PIECE_VALUE_MG[piece];
}

}  // namespace

MoveSorter::MoveSorter(const Board& position, const HistoryTable& quietHistory, bool isPvNode, Move hashMove,
                       Move mateKillerMove, Move firstKiller, Move secondKiller, Depth remainingDepth)
    : board(position),
      history(quietHistory),
      ttMove(hashMove),
      mateKiller(mateKillerMove == hashMove ? NO_MOVE : mateKillerMove),
      killer1(firstKiller),
      killer2(secondKiller),
      pinned(0),
      dcCandidates(0),
      pvNode(isPvNode),
      depth(remainingDepth),
      phaseIndex(0),
      listSize(0),
      badCaptureCount(0),
      nextIndex(0),
      nextBadIndex(0),
      finished(false),
      linesFound(false) {
    if (position.inCheck()) {
        phaseIndex = evasionSequenceStart;
    } else if (remainingDepth > 0) {
        phaseIndex = mainSequenceStart;
    } else if (remainingDepth == 0) {
        phaseIndex = quiescenceWithChecksStart;
    } else {
        phaseIndex = quiescenceSequenceStart;
    }
}

Move MoveSorter::nextMove() {
    while (!finished) {
        // The main sequence starts at -1, which must not be used to read the table. The other
        // starts fall through takeFromPhase without giving a move.
        if (phaseIndex >= 0) {
            const Move move = takeFromPhase();
            if (move != NO_MOVE) return move;
        }
        // Reached when the current phase has nothing left, since NO_MOVE from takeFromPhase means
        // exhausted and not merely that one move was rejected.
        ++phaseIndex;
        // Once ended, the sequence stays ended (a later call does not run into the next one).
        if (SORTER_PHASES[phaseIndex] == PHASE_STOP) {
            finished = true;
        } else {
            preparePhase();
        }
    }
    return NO_MOVE;
}

void MoveSorter::findLines() {
    if (linesFound) return;
    pinned = board.pinnedOf(board.toMove);
    dcCandidates = board.discoveryCandidatesOf(board.toMove);
    board.findCheckSquares(board.toMove, checkSquares);
    linesFound = true;
}

void MoveSorter::preparePhase() {
    nextIndex = 0;
    switch (SORTER_PHASES[phaseIndex]) {
    case PHASE_GOOD_CAPTURES:
        listSize = generateCaptures(board, moves);
        scoreGoodCaptures();
        setAsideLosingCaptures();
        break;
    case PHASE_BAD_CAPTURES: nextBadIndex = 0; break;
    case PHASE_NON_CAPTURES:
        listSize = generateNonCaptures(board, moves);
        scoreNonCaptures();
        break;
    case PHASE_EVASIONS:
        listSize = generateEvasions(board, moves);
        scoreEvasions();
        break;
    case PHASE_QUIESCENCE_CAPTURES:
        listSize = generateCaptures(board, moves);
        scoreQuiescenceCaptures();
        break;
    case PHASE_QUIET_CHECKS: listSize = generateChecks(board, moves); break;
    default:  // the hash move and the mate killer need no list
        break;
    }
    // The moves of a list need the lines for their legality and for the caller.
    if (listSize > 0) findLines();
}

// Skipped or illegal moves are passed over inside the loops, so a rejected move does not end its
// phase.
Move MoveSorter::takeFromPhase() {
    Move move = NO_MOVE;
    switch (SORTER_PHASES[phaseIndex]) {
    case PHASE_TT_MOVE: return takeStoredMove(ttMove);
    case PHASE_MATE_KILLER: return takeStoredMove(mateKiller);
    case PHASE_GOOD_CAPTURES: do { move = takeNext(true);
        } while (move != NO_MOVE && (isSkipped(move) || !board.isLegalPseudo(move, pinned)));
        return move;
    // nextIndex is read before takeNext advances it, so at a non-PV node picks 0 to 11 are
    // selections and rejected moves use up some of those twelve. A PV node selects every time.
    case PHASE_NON_CAPTURES: do { move = takeNext(pvNode || nextIndex < QUIET_SELECTION_PICKS);
        } while (move != NO_MOVE && (isSkipped(move) || !board.isLegalPseudo(move, pinned)));
        return move;
    case PHASE_BAD_CAPTURES:
        // These come in the order they were set aside, not by score.
        while (nextBadIndex < badCaptureCount) {
            move = badCaptures[nextBadIndex++].move;
            if (!isSkipped(move) && board.isLegalPseudo(move, pinned)) return move;
        }
        return NO_MOVE;
    case PHASE_EVASIONS:
        // Legal by construction.
        return takeNext(true);
    case PHASE_QUIESCENCE_CAPTURES: do { move = takeNext(nextIndex < QUIESCENCE_SELECTION_PICKS);
        } while (move != NO_MOVE && !board.isLegalPseudo(move, pinned));
        return move;
    case PHASE_QUIET_CHECKS: do { move = takeNext(false);
        } while (move != NO_MOVE && !board.isLegalPseudo(move, pinned));
        return move;
    default:  // stop code before the first phase
        return NO_MOVE;
    }
}

Move MoveSorter::takeStoredMove(Move stored) {
    // One try per phase: nextIndex marks it as made.
    if (nextIndex++ > 0 || stored == NO_MOVE) return NO_MOVE;
    findLines();
    return validateStoredMove(board, stored, pinned);
}

// One step of a selection sort, so ordering work is spent only on moves actually requested. Scores
// 3, 9, 5 become 9, 3, 5 on the first pick, and the second pick then takes the 5.
Move MoveSorter::takeNext(bool select) {
    if (nextIndex >= listSize) return NO_MOVE;
    if (select) {
        int best = nextIndex;
        for (int i = nextIndex + 1; i < listSize; ++i) {
            // The strict comparison lets the earlier entry win a tie.
            if (moves[i].score > moves[best].score) best = i;
        }
        std::swap(moves[best], moves[nextIndex]);
    }
    return moves[nextIndex++].move;
}

void MoveSorter::setAsideLosingCaptures() {
    for (int i = 0; i < listSize;) {
        if (moves[i].score < 0) {
            badCaptures[badCaptureCount++] = moves[i];
            // The last entry fills the gap and i stays where it is, so the entry moved in is
            // tested as well.
            moves[i] = moves[--listSize];
        } else {
            ++i;
        }
    }
}

void MoveSorter::scoreGoodCaptures() {
    for (int i = 0; i < listSize; ++i) {
        const Move move = moves[i].move;
        // Only a losing exchange's value enters the score.
        const int exchange = board.captureCannotLose(move) ? 0 : board.seeValue(move);
        if (exchange < 0) {
            moves[i].score = exchange;
        } else if (isPromotion(move)) {
            moves[i].score = PROMOTION_SCORE;
        } else {
            // Most valuable victim first, then the cheaper attacker.
            moves[i].score = victimValue(board, moveTo(move)) - typeOf(board.squareContent[moveFrom(move)]);
        }
    }
}

void MoveSorter::scoreNonCaptures() {
    for (int i = 0; i < listSize; ++i) {
        const Move move = moves[i].move;
        if (move == killer1) {
            moves[i].score = KILLER1_SCORE;
        } else if (move == killer2) {
            moves[i].score = KILLER2_SCORE;
        } else {
            // Castling and the rook, bishop and knight promotions have no rule of their own and
            // are also ranked by the history of their piece and destination.
            moves[i].score = history.score(board.squareContent[moveFrom(move)], move);
        }
    }
}

void MoveSorter::scoreEvasions() {
    for (int i = 0; i < listSize; ++i) {
        const Move move = moves[i].move;
        if (move == ttMove) {
            moves[i].score = TT_EVASION_SCORE;
        } else if (board.squareContent[moveTo(move)] == BLANK) {
            moves[i].score = history.score(board.squareContent[moveFrom(move)], move);
        } else {
            const int exchange = board.seeValue(move);
            // An even exchange scores 50000, above the history scores, which are kept below
            // HISTORY_MAX. A losing one keeps its negative value and so falls behind the quiet
            // evasions.
            moves[i].score = exchange < 0 ? exchange : exchange + SAFE_CAPTURE_EVASION_BONUS;
        }
    }
}

void MoveSorter::scoreQuiescenceCaptures() {
    for (int i = 0; i < listSize; ++i) {
        const Move move = moves[i].move;
        if (isPromotion(move)) {
            moves[i].score = PROMOTION_SCORE;
        } else {
            const Value victim = victimValue(board, moveTo(move));
            // The division is in integers: a victim worth 640 scores 630, and an empty destination
            // scores 0. No exchange is evaluated here, so losing captures stay in the list.
            moves[i].score = victim - victim / QUIESCENCE_VICTIM_DIVISOR;
        }
    }
}
