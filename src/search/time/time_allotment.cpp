// The time budget of a move from the clock of the side to move.
#include <algorithm>
#include <limits>

#include "search/time/time_rules.h"

namespace {

// Time rules. With moves to go, the target never plans for more than
// MOVES_TO_GO_CAP moves and the hard limit is HARD_LIMIT_MOVES_FACTOR moves'
// worth, at most a third of the clock; the last move before the control keeps
// LAST_MOVE_RESERVE_MS. With an increment the clock is spread over
// INCREMENT_GAME_MOVES moves plus the increment; in sudden death over
// SUDDEN_DEATH_MOVES, hard limit an eighth. The ponder bonus adds a quarter.
constexpr int64_t MOVES_TO_GO_CAP = 20;
constexpr int64_t HARD_LIMIT_MOVES_FACTOR = 4;
constexpr int64_t HARD_LIMIT_CLOCK_DIVISOR = 3;
constexpr int64_t LAST_MOVE_RESERVE_MS = 500;
constexpr int64_t INCREMENT_GAME_MOVES = 30;
constexpr int64_t INCREMENT_RESERVE_MS = 100;
constexpr int64_t INCREMENT_HARD_LIMIT_DIVISOR = 4;
constexpr int64_t SUDDEN_DEATH_MOVES = 40;
constexpr int64_t SUDDEN_DEATH_HARD_LIMIT_DIVISOR = 8;
constexpr int64_t PONDER_BONUS_DIVISOR = 4;
// Whatever the rules give, the move never plans past the clock less this
// margin (at most half the clock), kept for the pipe and the GUI.
constexpr int64_t CLOCK_SAFETY_MARGIN_MS = 50;

int32_t saturateToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

TimeAllotment allotTime(int32_t clockTime, int32_t increment, int32_t movesToGo, bool ponderBonus) {
    // In 64 bits, so that extreme clock values cannot overflow or trap; the
    // results are saturated to 32 bits.
    const int64_t t = clockTime;
    const int64_t i = increment;
    const int64_t m = movesToGo;
    int64_t target;
    int64_t hard;
    if (m == 1) {
        target = t / 2;
        hard = std::min(t / 2, t - LAST_MOVE_RESERVE_MS);
    } else if (m != 0) {
        target = t / std::min(m, MOVES_TO_GO_CAP);
        hard = std::min(HARD_LIMIT_MOVES_FACTOR * t / m, t / HARD_LIMIT_CLOCK_DIVISOR);
    } else if (i != 0) {
        target = t / INCREMENT_GAME_MOVES + i;
        hard = std::max(i - INCREMENT_RESERVE_MS, t / INCREMENT_HARD_LIMIT_DIVISOR);
    } else {
        target = t / SUDDEN_DEATH_MOVES;
        hard = t / SUDDEN_DEATH_HARD_LIMIT_DIVISOR;
    }
    // An increment larger than the clock must not be spent before it arrives.
    const int64_t available = t - std::clamp(t / 2, int64_t{0}, CLOCK_SAFETY_MARGIN_MS);
    target = std::min(target, available);
    hard = std::min(hard, available);
    TimeAllotment time{saturateToInt32(target), saturateToInt32(hard)};
    if (ponderBonus) {
        const int64_t withBonus = int64_t{time.targetTime} + time.targetTime / PONDER_BONUS_DIVISOR;
        time.targetTime = saturateToInt32(std::min<int64_t>(withBonus, time.hardTimeLimit));
    }
    return time;
}
