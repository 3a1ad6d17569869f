// The engine's own inspection commands "eval" and "key".
#include <gtest/gtest.h>

#include <string>

#include "engine_process.h"

namespace {

// The last `count` lines of the text, each with its newline.
std::string lastLines(const std::string& text, int count) {
    size_t start = text.size();
    for (int k = 0; k <= count && start > 0; ++k) start = text.rfind('\n', start - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1);
}

TEST(DebugCommands, EvalAndKeyOfTheStartPosition) {
    const EngineRun run = runEngine("eval\nkey\n");
    EXPECT_EQ(run.out, bannerLine() +
                           "Incremental mg: 24\nIncremental eg: 10\nFull eval: 24\n"
                           "key: 11118386876534324246 material key: 5307933936963684642 "
                           "pawn key: 5634936780059185620\n");
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(DebugCommands, SpecialisedEndgameValueIsNotRounded) {
    // King and pawn against king, a bitbase win: 15257 plus the pawn's rank index.
    const EngineRun run = runEngine("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\neval\n");
    EXPECT_EQ(run.out, bannerLine() + "Incremental mg: 240\nIncremental eg: 266\nFull eval: 15258\n");
}

TEST(DebugCommands, KeysFollowTheBoardThroughFlip) {
    const EngineRun once = runEngine("position startpos moves e2e4\nflip\nkey\n");
    const EngineRun twice = runEngine("position startpos moves e2e4\nflip\nflip\nkey\n");
    const EngineRun direct = runEngine("position startpos moves e2e4\nkey\n");
    EXPECT_NE(once.out, direct.out);
    EXPECT_EQ(twice.out, direct.out);
}

// "eval" uses the evaluation options as a search from the same position
// would: from start-up on, before any "go", and right after a "setoption".
TEST(DebugCommands, EvalUsesTheOptionsInEffectBeforeAnySearch) {
    const std::string position = "position startpos moves e2e4 d7d5 e4d5 d8d5 b1c3\n";
    const EngineRun before = runEngine(position + "eval\n");
    const EngineRun after = runEngine(position + "go depth 1\neval\n");
    EXPECT_EQ(before.out, bannerLine() + lastLines(after.out, 3));

    const std::string weaker = "setoption name Mobility (Middle Game) value 20\n";
    const EngineRun changed = runEngine(weaker + position + "eval\n");
    const EngineRun changedAfter = runEngine(weaker + position + "go depth 1\neval\n");
    EXPECT_NE(changed.out, before.out);
    EXPECT_EQ(changed.out, bannerLine() + lastLines(changedAfter.out, 3));
}

}  // namespace
