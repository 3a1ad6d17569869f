/*
 * Keeps one board in step with a game and answers questions about its current position. Each
 * accepted move is found by its text among the generated legal moves, played on the board, and
 * added to the move text, the ply count and the tally of position keys. Judging a result reads
 * that same state: the announced line picks one predicate, which looks at the board or the tally
 * without changing either.
 */
#include "game_referee.h"

#include "board/bitboard.h"
#include "board/notation.h"
#include "frontend/startup.h"
#include "movegen/movegen.h"

namespace {

// Counted in single moves of either side: fifty by each make 100.
constexpr int FIFTY_MOVE_PLIES = 100;
constexpr int DRAWING_REPETITIONS = 3;

}  // namespace

GameReferee::GameReferee() {
    initEngineTables();
    board_.setFromFen(START_FEN);
    // The start position already stands once, so two returns to it make the third occurrence.
    occurrences_[board_.positionKey] = 1;
}

bool GameReferee::play(const std::string& move) {
    MoveListEntry list[MAX_MOVES];
    const int count = generateLegalMoves(board_, list);
    for (int i = 0; i < count; ++i) {
        if (moveToUci(list[i].move, false) != move) continue;
        RestoreInfo info;
        board_.doMove(list[i].move, info);
        ++occurrences_[board_.positionKey];
        ++plies_;
        moves_ += move + " ";
        return true;
    }
    return false;
}

bool GameReferee::justifies(const std::string& result) const {
    struct Ending {
        const char* result;
        bool (GameReferee::*holds)() const;
    };
    static const Ending ENDINGS[] = {
        {"1-0 {White mates}", &GameReferee::whiteMates},
        {"0-1 {Black mates}", &GameReferee::blackMates},
        {"1/2-1/2 {Stalemate}", &GameReferee::stalemate},
        {"1/2-1/2 {Draw by repetition}", &GameReferee::thirdRepetition},
        {"1/2-1/2 {Draw by fifty-move rule}", &GameReferee::fiftyMoves},
        {"1/2-1/2 {Draw by insufficient material}", &GameReferee::deadMaterial},
    };
    for (const Ending& ending : ENDINGS)
        if (result == ending.result) return (this->*ending.holds)();
    return false;
}

std::string GameReferee::record() const { return moves_ + "(" + board_.toFen() + ")"; }

bool GameReferee::hasLegalMove() const {
    MoveListEntry list[MAX_MOVES];
    return generateLegalMoves(board_, list) > 0;
}

bool GameReferee::mated(Color side) const {
    return board_.toMove == side && board_.inCheck() && !hasLegalMove();
}

bool GameReferee::whiteMates() const { return mated(BLACK); }

bool GameReferee::blackMates() const { return mated(WHITE); }

bool GameReferee::stalemate() const { return !board_.inCheck() && !hasLegalMove(); }

bool GameReferee::thirdRepetition() const {
    // The current key is present at every call, because the constructor and play() both count the
    // position they leave on the board, so at() does not throw.
    return occurrences_.at(board_.positionKey) >= DRAWING_REPETITIONS;
}

bool GameReferee::fiftyMoves() const { return board_.reversibleCount >= FIFTY_MOVE_PLIES; }

// No sequence of legal moves can mate: kings with at most one minor piece, or
// with bishops that all stand on squares of one colour.
bool GameReferee::deadMaterial() const {
    const Bitboard* pieces = board_.typeOccupancy;
    if (pieces[PAWN] | pieces[ROOK] | pieces[QUEEN]) return false;
    const Bitboard minors = pieces[KNIGHT] | pieces[BISHOP];
    // Clearing the lowest set bit leaves zero for no minor piece or one: 0b1000 & 0b0111 is 0,
    // while two pieces, 0b1010 & 0b1001, leave 0b1000.
    if ((minors & (minors - 1)) == 0) return true;
    const Bitboard bishops = pieces[BISHOP];
    return !pieces[KNIGHT] &&
           ((bishops & SQUARE_SHADE_MASK[0]) == 0 || (bishops & SQUARE_SHADE_MASK[1]) == 0);
}
