// Soak games: the engine plays itself over UCI with 1 to 8 threads, on a
// clock, with pondering, while the driver throws in "isready", "stop" and
// early "ponderhit"/"stop" at random moments. Every move must be legal, every
// request answered once, and both processes must end cleanly with nothing on
// standard error. Run in the sanitizer builds, this is where races and memory
// faults of the protocol and the parallel search show.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_session.h"
#include "board/board.h"
#include "board/notation.h"
#include "frontend/startup.h"
#include "movegen/movegen.h"

namespace {

constexpr int MAX_PLIES = 60;
// Answers are slow under the sanitizers: a missing answer, not a slow one, fails.
constexpr int ANSWER_WITHIN_MS = 60000;
constexpr const char* OPENINGS[] = {"e2e4 c7c5", "d2d4 g8f6 c2c4 e7e6", "e2e4 e7e5 g1f3 b8c6 f1b5"};

struct Answer {
    std::string move;
    std::string ponder;  // empty when none was given
};

// The first "bestmove" line from transcript position `from` on, waiting for
// it when it has not come yet (waiting for "readyok" may have passed it).
std::optional<Answer> awaitAnswer(EngineSession& engine, size_t from) {
    std::optional<TimedLine> line;
    for (size_t i = from; i < engine.transcript.size() && !line; ++i)
        if (engine.transcript[i].text.rfind("bestmove ", 0) == 0) line = engine.transcript[i];
    if (!line) line = engine.waitFor("bestmove ", ANSWER_WITHIN_MS);
    if (!line) return std::nullopt;
    std::istringstream words(line->text);
    std::string keyword;
    Answer answer;
    words >> keyword >> answer.move >> keyword >> answer.ponder;
    return answer;
}

bool isLegal(const Board& board, const std::string& text) {
    const Move move = moveFromUci(board, text);
    MoveListEntry legal[MAX_MOVES];
    const int count = generateLegalMoves(board, legal);
    return move != NO_MOVE && std::any_of(legal, legal + count,
                                          [move](const MoveListEntry& entry) { return entry.move == move; });
}

bool hasLegalMove(const Board& board) {
    MoveListEntry legal[MAX_MOVES];
    return generateLegalMoves(board, legal) > 0;
}

class SelfPlay {
public:
    SelfPlay(int threads, unsigned seed) : random_(seed) {
        initEngineTables();
        for (EngineSession& engine : engines_) {
            engine.sendLine("uci");
            engine.sendLine("setoption name Threads value " + std::to_string(threads));
            engine.sendLine("setoption name Hash value 8");
            engine.sendLine("setoption name OwnBook value false");
            engine.sendLine("isready");
            EXPECT_TRUE(engine.waitFor("readyok", ANSWER_WITHIN_MS).has_value());
        }
    }

    // Plays from the opening until mate, stalemate or the ply cap.
    void play(const std::string& opening) {
        board_.setFromFen(START_FEN);
        moves_.clear();
        for (EngineSession& engine : engines_) {
            engine.sendLine("ucinewgame");
            engine.sendLine("isready");
            ASSERT_TRUE(engine.waitFor("readyok", ANSWER_WITHIN_MS).has_value());
        }
        std::istringstream words(opening);
        for (std::string word; words >> word;) playMove(word);
        while (static_cast<int>(moves_.size()) < MAX_PLIES && hasLegalMove(board_)) {
            EngineSession& mover = engines_[board_.toMove];
            const std::optional<Answer> answer = think(mover);
            ASSERT_TRUE(answer.has_value()) << "no answer after " << movesText() << "\n" << lastLines(mover);
            ASSERT_TRUE(isLegal(board_, answer->move)) << answer->move << " after " << movesText();
            playMove(answer->move);
            if (!answer->ponder.empty() && chance(2, 3)) ponderOn(mover, answer->ponder);
        }
        for (EngineSession& engine : engines_) resolvePonder(engine, "stop");
    }

    void quitBoth() {
        for (EngineSession& engine : engines_) {
            engine.sendLine("quit");
            EXPECT_EQ(engine.finish(ANSWER_WITHIN_MS), 0);
            EXPECT_EQ(engine.errorOutput, "");
        }
    }

private:
    bool chance(int in, int of) { return std::uniform_int_distribution<int>(1, of)(random_) <= in; }
    void pauseUpTo(int ms) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, ms)(random_)));
    }

    // What the engine said last, for a failure message.
    static std::string lastLines(const EngineSession& engine) {
        std::string text;
        const size_t count = engine.transcript.size();
        for (size_t i = count > 12 ? count - 12 : 0; i < count; ++i) text += engine.transcript[i].text + '\n';
        return text;
    }

    std::string movesText() const {
        std::string text;
        for (const std::string& move : moves_) text += move + ' ';
        return text;
    }

    void playMove(const std::string& text) {
        RestoreInfo info;
        board_.doMove(moveFromUci(board_, text), info);
        moves_.push_back(text);
    }

    void sendPosition(EngineSession& engine, const std::string& extraMove = "") {
        engine.sendLine("position startpos moves " + movesText() + extraMove);
    }

    // The mover's search: released from its ponder search when it guessed
    // the move, or started afresh; sometimes stopped early, sometimes asked
    // "isready" while it runs.
    std::optional<Answer> think(EngineSession& engine) {
        const int side = board_.toMove;
        size_t from;
        if (pondering_[side] && ponderMove_[side] == moves_.back()) {
            pondering_[side] = false;
            if (chance(1, 4)) pauseUpTo(30);
            from = engine.transcript.size();
            engine.sendLine("ponderhit");
        } else {
            resolvePonder(engine, "stop");
            from = engine.transcript.size();
            sendPosition(engine);
            engine.sendLine("go wtime 3000 btime 3000 winc 30 binc 30");
        }
        if (chance(1, 4)) {
            engine.sendLine("isready");
            if (!engine.waitFor("readyok", ANSWER_WITHIN_MS)) return std::nullopt;
        }
        if (chance(1, 5)) {
            pauseUpTo(40);
            engine.sendLine("stop");
        }
        return awaitAnswer(engine, from);
    }

    // The side that just moved ponders on the reply it expects.
    void ponderOn(EngineSession& engine, const std::string& expected) {
        if (!isLegal(board_, expected)) return;
        const int side = 1 - board_.toMove;
        sendPosition(engine, expected);
        engine.sendLine("go ponder wtime 3000 btime 3000 winc 30 binc 30");
        pondering_[side] = true;
        ponderMove_[side] = expected;
    }

    // Ends a ponder search whose guess was wrong: its answer is discarded.
    void resolvePonder(EngineSession& engine, const char* command) {
        const int side = &engine == &engines_[0] ? 0 : 1;
        if (!pondering_[side]) return;
        pondering_[side] = false;
        const size_t from = engine.transcript.size();
        engine.sendLine(command);
        EXPECT_TRUE(awaitAnswer(engine, from).has_value())
            << "ponder search not answered after " << movesText();
    }

    EngineSession engines_[2];
    Board board_;
    std::vector<std::string> moves_;
    bool pondering_[2] = {false, false};
    std::string ponderMove_[2];
    std::mt19937 random_;
};

class SoakGames : public ::testing::TestWithParam<int> {};

TEST_P(SoakGames, EngineAgainstItselfWithPonderingAndInterruptions) {
    SelfPlay games(GetParam(), 20261215u + static_cast<unsigned>(GetParam()));
    for (const char* opening : OPENINGS) {
        SCOPED_TRACE(opening);
        games.play(opening);
        if (HasFatalFailure()) break;
    }
    games.quitBoth();
}

INSTANTIATE_TEST_SUITE_P(Threads, SoakGames, ::testing::Values(1, 2, 4, 8));

}  // namespace
