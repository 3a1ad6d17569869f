// A whole game of the engine against itself through polyglot, the way xboard
// runs a match between two engines: each side is its own polyglot and engine,
// and every move one side plays is handed to the other with "usermove". Each
// move must be legal in the game's position, and the game must end as chess
// ends it (checkmate, stalemate, a draw by rule that polyglot announces) or be
// adjudicated a draw after a cap on its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "game_referee.h"
#include "polyglot_program.h"
#include "scratch_folder.h"
#include "xboard_client.h"

namespace {

// At most a second a move and six plies deep: a game takes seconds.
constexpr const char* TIME_CONTROL[] = {"st 1", "sd 6"};
constexpr int MOVE_CAP = 400;
const std::string ADJUDICATED = "1/2-1/2 {Adjudicated after " + std::to_string(MOVE_CAP) + " plies}";

bool isResult(const std::string& line) {
    for (const char* score : {"1-0 ", "0-1 ", "1/2-1/2 "})
        if (line.rfind(score, 0) == 0) return true;
    return false;
}

TEST(PolyglotGame, EngineFinishesAGameAgainstItselfWithLegalMoves) {
    const std::string polyglot = polyglotPath();
    if (polyglot.empty()) GTEST_SKIP() << POLYGLOT_MISSING;
    const ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    XboardClient white(polyglot, folder.path());
    XboardClient black(polyglot, folder.path());
    for (XboardClient* side : {&white, &black}) {
        ASSERT_TRUE(side->handshake());
        side->send("new");
        for (const char* command : TIME_CONTROL) side->send(command);
    }

    // After "new" each engine plays black; "go" gives white its side.
    white.send("go");
    GameReferee referee;
    XboardClient* mover = &white;
    XboardClient* waiting = &black;
    std::string result;
    while (result.empty()) {
        const std::optional<std::string> line = mover->readLine();
        ASSERT_TRUE(line) << "no move and no result after " << referee.record();
        if (isResult(*line)) {
            result = *line;
            break;
        }
        ASSERT_EQ(line->rfind("move ", 0), 0u) << *line << " after " << referee.record();
        const std::string move = line->substr(5);
        ASSERT_TRUE(referee.play(move)) << move << " is not legal after " << referee.record();
        if (referee.plies() == MOVE_CAP) {
            result = ADJUDICATED;
            break;
        }
        waiting->send("usermove " + move);
        std::swap(mover, waiting);
    }
    if (result != ADJUDICATED) {
        EXPECT_TRUE(referee.justifies(result)) << result << " after " << referee.record();
    }

    // The side that moved last announced the end after its move as well.
    if (result != ADJUDICATED) {
        const std::optional<std::vector<std::string>> lastMoverLines = waiting->ping(1);
        ASSERT_TRUE(lastMoverLines) << "no pong after " << referee.record();
        EXPECT_NE(std::find(lastMoverLines->begin(), lastMoverLines->end(), result), lastMoverLines->end())
            << result;
    }
    for (XboardClient* side : {&white, &black}) {
        side->send("result " + result);
        EXPECT_TRUE(side->ping(2));
        EXPECT_EQ(side->quit(), 0);
    }
    std::cout << "[ game     ] " << referee.record() << " " << result << "\n";
}

}  // namespace
