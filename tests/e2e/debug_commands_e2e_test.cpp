// The engine's own inspection commands "eval" and "key".
#include <gtest/gtest.h>

#include "engine_process.h"

namespace {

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

}  // namespace
