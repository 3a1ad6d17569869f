// The staged move sorter: hands out the moves of one node best guess first and
// generates lazily, phase by phase, so that a cutoff after the hash move or a
// good capture costs no further generation. The phase sequence depends on
// check and remaining depth:
//   main (depth > 0):        hash move, mate killer, good captures, non-captures, bad captures
//   in check (any depth):    evasions
//   depth == 0:              quiescence captures, quiet checks
//   depth < 0:               quiescence captures
// Picks are selections in place (the best of the rest is swapped forward), so
// nothing is sorted and nothing is allocated. Every move returned is legal and
// no move is returned twice.
#pragma once

#include "board/board.h"
#include "movegen/history.h"
#include "movegen/movegen.h"

// Phase codes of the phase table.
constexpr int PHASE_TT_MOVE = 0;
constexpr int PHASE_MATE_KILLER = 1;
constexpr int PHASE_GOOD_CAPTURES = 2;
constexpr int PHASE_BAD_CAPTURES = 3;
constexpr int PHASE_NON_CAPTURES = 6;
constexpr int PHASE_EVASIONS = 7;
constexpr int PHASE_QUIESCENCE_CAPTURES = 8;
constexpr int PHASE_QUIET_CHECKS = 9;
constexpr int PHASE_STOP = 10;

constexpr int SORTER_PHASE_TABLE_SIZE = 13;

// The four phase sequences, each closed by PHASE_STOP: the main search, the
// evasions, the quiescence search with and without quiet checks. [index]
constexpr int SORTER_PHASES[SORTER_PHASE_TABLE_SIZE] = {
    PHASE_TT_MOVE,      PHASE_MATE_KILLER,  PHASE_GOOD_CAPTURES,
    PHASE_NON_CAPTURES, PHASE_BAD_CAPTURES, PHASE_STOP,
    PHASE_EVASIONS,     PHASE_STOP,         PHASE_QUIESCENCE_CAPTURES,
    PHASE_QUIET_CHECKS, PHASE_STOP,         PHASE_QUIESCENCE_CAPTURES,
    PHASE_STOP,
};

struct MoveSorter {
    const Board& board;
    const HistoryTable& history;  // orders the quiet moves and the quiet evasions
    Move ttMove;
    Move mateKiller;  // NO_MOVE when it equals ttMove
    Move killer1;
    Move killer2;
    // Found when the first stored move is checked or the first list is made,
    // so a node without moves computes none of them; all are known once
    // nextMove has returned a move.
    Bitboard pinned;           // pinnedOf the side to move
    Bitboard dcCandidates;     // discoveryCandidatesOf the side to move, for moveGivesCheck and doMove
    Bitboard checkSquares[8];  // findCheckSquares of the side to move, for moveGivesCheck
    MoveListEntry moves[MAX_MOVES];
    // Captures that lose material, tried after the non-captures. As large as the
    // main list, so that any number of losing captures fits.
    MoveListEntry badCaptures[MAX_MOVES];
    bool pvNode;
    Depth depth;
    int phaseIndex;
    int listSize;
    int badCaptureCount;
    int nextIndex;
    int nextBadIndex;
    bool finished;    // the sequence has ended: every later call returns NO_MOVE
    bool linesFound;  // pinned, dcCandidates and checkSquares hold their values

    MoveSorter(const Board& board, const HistoryTable& history, bool pvNode, Move ttMove, Move mateKiller,
               Move killer1, Move killer2, Depth depth);

    // The next move to search, NO_MOVE when the sequence is used up. A sorter
    // shared at a split node is called under the node's lock.
    Move nextMove();
    // Size of the current phase's list; in check, read after the first move, the
    // number of legal evasions.
    int phaseMoveCount() const { return listSize; }

private:
    void findLines();
    void preparePhase();
    Move takeFromPhase();
    Move takeStoredMove(Move stored);
    // The best remaining entry (the earliest on equal scores) when `select`, else the next in list order.
    Move takeNext(bool select);
    void setAsideLosingCaptures();
    bool isSkipped(Move move) const { return move == ttMove || move == mateKiller; }
    void scoreGoodCaptures();
    void scoreNonCaptures();
    void scoreEvasions();
    void scoreQuiescenceCaptures();
};
