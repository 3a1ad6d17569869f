#include "search/think.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/notation.h"
#include "conversation_recorder.h"
#include "engine_test_support.h"
#include "frontend/command_loop.h"
#include "frontend/go_command.h"
#include "frontend/search_settings.h"
#include "frontend/options.h"
#include "frontend/token_reader.h"
#include "frontend/fatal_errors.h"
#include "search/time/time_rules.h"
#include "search_test_support.h"
#include "search/tt/tt.h"

namespace {

// ---- Time allocation -------------------------------------------------------

struct AllotmentCase {
    int32_t clockTime;
    int32_t increment;
    int32_t movesToGo;
    bool ponderBonus;
    TimeAllotment expected;
};

TEST(Think, TimeAllocationFollowsTheClockRules) {
    const AllotmentCase cases[] = {
        // Sudden death: a fortieth, hard limit an eighth; pondering adds a quarter.
        {60000, 0, 0, false, {1500, 7500}},
        {60000, 0, 0, true, {1875, 7500}},
        // Increment: a thirtieth plus the increment, hard limit the larger of the two rules.
        {60000, 2000, 0, false, {4000, 15000}},
        {338, 40, 0, false, {51, 84}},
        // An increment larger than the clock: never past the clock less 50 ms,
        // or less half of a smaller clock.
        {1000, 5000, 0, false, {950, 950}},
        {1000, 2000, 0, false, {950, 950}},
        {80, 1000, 0, false, {40, 40}},
        // The ponder bonus never passes the hard limit.
        {1000, 5000, 0, true, {950, 950}},
        {60000, 2000, 0, true, {5000, 15000}},
        // One move to the control: half the clock, keeping half a second.
        {10000, 0, 1, false, {5000, 5000}},
        {300, 0, 1, false, {150, -200}},
        {300, 0, 1, true, {-200, -200}},
        // Several moves: at most twenty planned, hard limit 4 moves' worth or a third.
        {60000, 0, 40, false, {3000, 6000}},
        {100000, 0, 5, false, {20000, 33333}},
        // Moves to go wins over an increment.
        {60000, 5000, 40, false, {3000, 6000}},
        // "go" with no argument.
        {0, 0, 0, false, {0, 0}},
        {0, 0, 0, true, {0, 0}},
    };
    for (const AllotmentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "T=" << c.clockTime << " I=" << c.increment << " M=" << c.movesToGo
                                        << " ponder=" << c.ponderBonus);
        const TimeAllotment got = allotTime(c.clockTime, c.increment, c.movesToGo, c.ponderBonus);
        EXPECT_EQ(got.targetTime, c.expected.targetTime);
        EXPECT_EQ(got.hardTimeLimit, c.expected.hardTimeLimit);
    }
}

// Values a GUI would never send must neither trap (INT_MIN / -1) nor overflow.
TEST(Think, TimeAllocationSaturatesExtremeClockValues) {
    EXPECT_EQ(allotTime(INT32_MIN, 0, -1, false), (TimeAllotment{INT32_MIN, INT32_MIN}));
    EXPECT_EQ(allotTime(INT32_MAX, INT32_MAX, 0, true), (TimeAllotment{INT32_MAX - 100, INT32_MAX - 100}));
    EXPECT_EQ(allotTime(INT32_MIN, 0, 1, false), (TimeAllotment{INT32_MIN, INT32_MIN}));
    EXPECT_EQ(allotTime(INT32_MAX, 0, 1, true).hardTimeLimit, INT32_MAX / 2);
}

// ---- Parsing "go" ----------------------------------------------------------

constexpr const char* BLACK_TO_MOVE_FEN = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

class ThinkParseTest : public EngineTablesTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(whiteToMove.setFromFen(START_FEN));
        ASSERT_TRUE(blackToMove.setFromFen(BLACK_TO_MOVE_FEN));
    }

    static SearchLimits parse(const std::string& arguments, const Board& board) {
        TokenReader reader(arguments);
        return parseGoCommand(reader, board);
    }
    SearchLimits parse(const std::string& arguments) const { return parse(arguments, whiteToMove); }

    static std::vector<Move> listedMoves(const SearchLimits& limits) {
        std::vector<Move> moves;
        for (int i = 0; i < SEARCH_MOVES_CAPACITY && limits.searchMoves[i] != NO_MOVE; ++i)
            moves.push_back(limits.searchMoves[i]);
        return moves;
    }

    Move uci(const std::string& text) const { return moveFromUci(whiteToMove, text); }

    Board whiteToMove;
    Board blackToMove;
};

TEST_F(ThinkParseTest, NoArgumentsGiveNoLimits) {
    const SearchLimits limits = parse("");
    EXPECT_FALSE(limits.infinite);
    EXPECT_FALSE(limits.ponder);
    EXPECT_EQ(limits.clockTime, 0);
    EXPECT_EQ(limits.clockIncrement, 0);
    EXPECT_EQ(limits.movesToGo, 0);
    EXPECT_EQ(limits.depth, 0);
    EXPECT_EQ(limits.nodes, 0);
    EXPECT_EQ(limits.moveTime, 0);
    EXPECT_EQ(limits.searchMoves[0], NO_MOVE);
}

TEST_F(ThinkParseTest, OnlyTheClockOfTheSideToMoveIsKept) {
    const std::string line = "wtime 60000 btime 50000 winc 1000 binc 2000 movestogo 12";
    const SearchLimits white = parse(line, whiteToMove);
    EXPECT_EQ(white.clockTime, 60000);
    EXPECT_EQ(white.clockIncrement, 1000);
    EXPECT_EQ(white.movesToGo, 12);
    const SearchLimits black = parse(line, blackToMove);
    EXPECT_EQ(black.clockTime, 50000);
    EXPECT_EQ(black.clockIncrement, 2000);
    EXPECT_EQ(black.movesToGo, 12);
    // The other side's value is consumed, not read as a keyword of its own.
    EXPECT_EQ(parse("btime depth depth 4", whiteToMove).depth, 4);
}

TEST_F(ThinkParseTest, EveryLimitIsReadAndAValueGivenTwiceKeepsTheLast) {
    const SearchLimits limits = parse("depth 3 nodes 5000 movetime 250 ponder infinite depth 7 nodes 100");
    EXPECT_EQ(limits.depth, 7);
    EXPECT_EQ(limits.nodes, 100);
    EXPECT_EQ(limits.moveTime, 250);
    EXPECT_TRUE(limits.ponder);
    EXPECT_TRUE(limits.infinite);
}

TEST_F(ThinkParseTest, NonZeroMoveTimeCountsAsInfinite) {
    EXPECT_TRUE(parse("movetime 1000").infinite);
    EXPECT_FALSE(parse("movetime 0").infinite);
    EXPECT_FALSE(parse("movetime 1000 movetime 0").infinite);
}

TEST_F(ThinkParseTest, NumbersAreReadLikeStrtolAndWrappedTo32Bits) {
    struct Case {
        const char* text;
        int32_t depth;
    };
    const Case cases[] = {
        {"depth 12", 12},
        {"depth -3", -3},
        {"depth +5", 5},
        {"depth 12abc", 12},
        {"depth abc", 0},
        {"depth 4294967297", 1},
        {"depth 2147483648", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.text).depth, c.depth) << c.text;
}

TEST_F(ThinkParseTest, AKeywordWithoutValueStoresNothing) {
    EXPECT_EQ(parse("depth").depth, 0);
    const SearchLimits limits = parse("depth 5 nodes");
    EXPECT_EQ(limits.depth, 5);
    EXPECT_EQ(limits.nodes, 0);
    EXPECT_EQ(parse("depth 5 depth").depth, 5);
}

TEST_F(ThinkParseTest, UnknownTokensAreSkipped) {
    const SearchLimits limits = parse("foo depth 4 Infinite bar");
    EXPECT_EQ(limits.depth, 4);
    EXPECT_FALSE(limits.infinite);
}

TEST_F(ThinkParseTest, SearchMovesTakeTheRestOfTheLine) {
    EXPECT_EQ(listedMoves(parse("searchmoves e2e4 d2d4")), (std::vector<Move>{uci("e2e4"), uci("d2d4")}));
    // Keywords after "searchmoves" are move tokens too, not limits.
    const SearchLimits limits = parse("depth 3 searchmoves g1f3 depth 9");
    EXPECT_EQ(limits.depth, 3);
    EXPECT_EQ(listedMoves(limits), std::vector<Move>{uci("g1f3")});
}

TEST_F(ThinkParseTest, SearchMovesKeepMovesAfterAJunkToken) {
    // "e2e5" names squares, so it is listed like any move; tokens that name no
    // move at all cannot cut the list short.
    EXPECT_EQ(listedMoves(parse("searchmoves e2e4 junk x d2d4 e2e5")),
              (std::vector<Move>{uci("e2e4"), uci("d2d4"), uci("e2e5")}));
    EXPECT_EQ(parse("searchmoves junk").searchMoves[0], NO_MOVE);
}

TEST_F(ThinkParseTest, SearchMovesBeyondTheCapacityAreDropped) {
    std::string line = "searchmoves";
    for (int i = 0; i < SEARCH_MOVES_CAPACITY + 100; ++i) line += i % 2 ? " e2e4" : " d2d4";
    const SearchLimits limits = parse(line);
    EXPECT_EQ(listedMoves(limits).size(), size_t(SEARCH_MOVES_CAPACITY - 1));
    EXPECT_EQ(limits.searchMoves[SEARCH_MOVES_CAPACITY - 1], NO_MOVE);
}

// ---- Limits of the search ----------------------------------------------------

class ThinkLimitsTest : public ThinkParseTest {
protected:
    void SetUp() override {
        ThinkParseTest::SetUp();
        state.params.ponderTimeBonus = false;
    }

    void apply(const std::string& arguments) { applySearchLimits(state, parse(arguments)); }

    TestSearch test;
    SearchState& state = test.state;
};

TEST_F(ThinkLimitsTest, OnlyAClockSearchKeepsTheClockRules) {
    struct Case {
        const char* arguments;
        bool noClockLimits;
    };
    const Case cases[] = {
        {"wtime 60000 btime 60000", false},
        {"", false},
        {"wtime 60000 winc 100 movestogo 5", false},
        {"infinite", true},
        {"movetime 1000", true},
        {"depth 5", true},
        {"nodes 100000", true},
        {"wtime 60000 depth 5", true},
        {"ponder wtime 60000", false},
    };
    for (const Case& c : cases) {
        apply(c.arguments);
        EXPECT_EQ(state.time.onClock(), !c.noClockLimits) << c.arguments;
    }
}

TEST_F(ThinkLimitsTest, TimeIsAllottedAlsoWhenTheClockRulesAreOff) {
    apply("wtime 60000 btime 1000 depth 9");
    EXPECT_EQ(state.time.budget().targetTime, 1500);
    EXPECT_EQ(state.time.budget().hardTimeLimit, 7500);
    EXPECT_EQ(state.depthLimit, 9);
    EXPECT_EQ(state.nodeLimit, 0);
    EXPECT_EQ(state.fixedMoveTime, 0);
    state.params.ponderTimeBonus = true;
    apply("wtime 60000 movetime 700");
    EXPECT_EQ(state.time.budget().targetTime, 1875);
    EXPECT_EQ(state.fixedMoveTime, 700);
}

TEST_F(ThinkLimitsTest, ANodeLimitShortensThePollInterval) {
    struct Case {
        const char* arguments;
        int pollInterval;
    };
    // A negative count still polls at every node, so "stop" is always read.
    const Case cases[] = {
        {"", 1024}, {"nodes 100", 100}, {"nodes 1024", 1024}, {"nodes 90000", 1024}, {"nodes -5", 1}};
    for (const Case& c : cases) {
        apply(c.arguments);
        EXPECT_EQ(state.pollInterval, c.pollInterval) << c.arguments;
    }
    apply("nodes 100000");
    EXPECT_EQ(state.nodeLimit, 100000);
}

// ---- Parameters from the options -----------------------------------------

// Each test reads options of its own, made with the declared defaults.
class ThinkOptionsTest : public ::testing::Test {
protected:
    SearchParameters read() const { return searchParametersFromOptions(options); }

    EngineOptions options;
};

TEST_F(ThinkOptionsTest, DeclaredDefaultsGiveTheDefaultParameters) {
    const SearchParameters p = read();
    EXPECT_TRUE(p.ponderTimeBonus);
    EXPECT_EQ(p.multiPvCount, 1);
    // Extensions are taken as they are: the options are already in depth units.
    EXPECT_EQ(p.checkExtension[1], 2);
    EXPECT_EQ(p.checkExtension[0], 1);
    EXPECT_EQ(p.singleReplyExtension[1], 2);
    EXPECT_EQ(p.singleReplyExtension[0], 2);
    EXPECT_EQ(p.pawnPush7thExtension[1], 1);
    EXPECT_EQ(p.pawnPush7thExtension[0], 1);
    EXPECT_EQ(p.passedPawnExtension[1], 1);
    EXPECT_EQ(p.passedPawnExtension[0], 0);
    EXPECT_EQ(p.pawnEndgameExtension[1], 2);
    EXPECT_EQ(p.pawnEndgameExtension[0], 2);
    EXPECT_EQ(p.mateThreatExtension[1], 0);
    EXPECT_EQ(p.mateThreatExtension[0], 0);
    EXPECT_EQ(p.fullDepthMovesPV, 15);
    EXPECT_EQ(p.fullDepthMovesNonPV, 4);
    EXPECT_EQ(p.threatDepth, 10);
    EXPECT_EQ(p.selectiveDepth, 14);
    EXPECT_FALSE(p.reportCurrLine);
    EXPECT_FALSE(p.searchLogEnabled);
    EXPECT_TRUE(p.useQuiescenceFutility);
    EXPECT_TRUE(p.useMainFutility);
    EXPECT_EQ(p.futilityMargin0, 128);
    EXPECT_EQ(p.futilityMargin1, 256);
    EXPECT_EQ(p.futilityMargin2, 512);
    EXPECT_EQ(p.razorDepth, 8);
    EXPECT_EQ(p.razorMargin, 768);
    EXPECT_EQ(p.razorApproxMargin, 192);
    EXPECT_EQ(p.minimumSplitDepth, 8);
    EXPECT_EQ(p.maxThreadsPerSplit, 5);
}

TEST_F(ThinkOptionsTest, OptionValuesAreConverted) {
    const std::pair<const char*, const char*> settings[] = {
        {"Ponder", "false"},
        {"Check Extension (PV nodes)", "0"},
        {"Check Extension (non-PV nodes)", "2"},
        {"Mate Threat Extension (PV nodes)", "1"},
        {"Full Depth Moves (PV nodes)", "1"},
        {"Threat Depth", "0"},
        {"Futility Margin 0", "0"},
        {"Futility Margin 2", "1000"},
        {"Maximum Razoring Depth", "0"},
        {"Razoring Margin", "150"},
        {"UCI_Chess960", "true"},
        {"UCI_ShowCurrLine", "true"},
        {"Futility Pruning (Quiescence Search)", "false"},
    };
    for (const auto& [name, value] : settings) options.set(name, value);
    const SearchParameters p = read();
    EXPECT_FALSE(p.ponderTimeBonus);
    EXPECT_EQ(p.checkExtension[1], 0);
    EXPECT_EQ(p.checkExtension[0], 2);
    EXPECT_EQ(p.mateThreatExtension[1], 1);
    EXPECT_EQ(p.mateThreatExtension[0], 0);
    EXPECT_EQ(p.fullDepthMovesPV, 2);
    EXPECT_EQ(p.threatDepth, 0);
    EXPECT_EQ(p.futilityMargin0, 0);
    EXPECT_EQ(p.futilityMargin2, 2560);
    EXPECT_EQ(p.razorDepth, 2);
    EXPECT_EQ(p.razorMargin, 384);
    EXPECT_EQ(p.razorApproxMargin, 96);
    EXPECT_TRUE(p.reportCurrLine);
    EXPECT_FALSE(p.useQuiescenceFutility);
    EXPECT_TRUE(p.useMainFutility);
}

// Option values are stored unchecked; the search must not see, say, a
// negative extension or more lines than it has room for.
TEST_F(ThinkOptionsTest, OutOfRangeValuesAreLimitedToTheDeclaredRange) {
    options.set("Check Extension (PV nodes)", "-7");
    options.set("MultiPV", "100000");
    options.set("Maximum Razoring Depth", "99");
    options.set("Maximum Number of Threads per Split Point", "junk");
    options.set("Threads", "64");
    const SearchParameters p = read();
    EXPECT_EQ(p.checkExtension[1], 0);
    EXPECT_EQ(p.multiPvCount, 500);
    EXPECT_EQ(p.razorDepth, 10);
    EXPECT_EQ(p.maxThreadsPerSplit, 4);
    EXPECT_EQ(p.threadCount, MAX_THREADS);
}

// ---- What a search leaves to its owner ---------------------------------------

// Searches of the start position through startThinking, each owner with its
// own table, history and threads.
class ThinkOwnerTest : public EngineTablesTest {
protected:
    void SetUp() override {
        for (SearchResources* owner : {&first, &second}) {
            ASSERT_TRUE(owner->transTable.tryResize(MIN_HASH_MB));
            CacheShortfall shortfall;
            ASSERT_TRUE(owner->threads.resizeCaches(1, shortfall));
        }
        ASSERT_TRUE(board.setFromFen(START_FEN));
    }

    void think(SearchResources& owner, int depth) {
        SearchLimits limits;
        limits.depth = depth;
        SearchParameters params = searchParametersFromOptions(EngineOptions());
        params.threadCount = 1;
        ScriptedCommands commands;
        UciReporter reporter(false);
        testing::internal::CaptureStdout();
        startThinking(owner, board, limits, params, DEFAULT_EVAL_SETTINGS, commands, reporter);
        testing::internal::GetCapturedStdout();
    }

    // Whether any quiet move of any piece has a history score.
    static bool hasLearnt(const HistoryTable& history) {
        for (Piece piece = 0; piece < PIECE_CODE_COUNT; ++piece)
            for (Square to = 0; to < SQUARE_COUNT; ++to)
                if (history.score(piece, makeMove(0, to)) != 0) return true;
        return false;
    }

    SearchResources first;
    SearchResources second;
    Board board;
};

// The next search of the owner finds the table's moves and orders its root
// moves by the history before clearing it; another owner sees neither.
TEST_F(ThinkOwnerTest, TableAndHistoryOutliveTheSearchAndStayWithTheirOwner) {
    think(first, 6);
    TransHit hit;
    EXPECT_TRUE(first.transTable.probe(board, hit));
    EXPECT_TRUE(hasLearnt(first.history));
    EXPECT_FALSE(second.transTable.probe(board, hit));
    EXPECT_FALSE(hasLearnt(second.history));

    think(second, 6);
    EXPECT_TRUE(second.transTable.probe(board, hit));
}

// The main thread orders by and learns in its owner's history; each worker in
// a table of its own, cleared for every search it takes part in.
TEST_F(ThinkOwnerTest, WorkersLearnInHistoriesOfTheirOwn) {
    SearchState search;
    search.history = &first.history;
    search.params.threadCount = 3;
    WorkerThread* threads = first.threads.joinSearch(search);
    EXPECT_EQ(threads[0].history, &first.history);
    for (int id = 1; id < 3; ++id) {
        EXPECT_NE(threads[id].history, &first.history) << id;
        threads[id].history->recordSuccess(WHITE_KNIGHT, makeMove(6, 21), 8);
    }
    EXPECT_NE(threads[1].history, threads[2].history);
    first.history.recordSuccess(WHITE_KNIGHT, makeMove(6, 21), 8);

    threads = first.threads.joinSearch(search);
    EXPECT_FALSE(hasLearnt(*threads[1].history));
    EXPECT_FALSE(hasLearnt(*threads[2].history));
    EXPECT_TRUE(hasLearnt(first.history));  // cleared by the search itself, after ordering the root
}

// ---- A whole request --------------------------------------------------------

// Runs real (depth-limited) searches of the start position in a session of
// its own.
class ThinkRequestTest : public EngineTablesTest {
protected:
    void SetUp() override { ASSERT_TRUE(board.setFromFen(START_FEN)); }

    void go(const std::string& arguments) {
        TokenReader reader(arguments);
        runSearchRequest(session, board, parseGoCommand(reader, board));
    }

    // The threads whose records hold evaluation caches.
    int threadsWithCaches() {
        SearchState unused;
        const WorkerThread* threads = session.search.threads.joinSearch(unused);
        int count = 0;
        for (int id = 0; id < MAX_THREADS; ++id) count += threads[id].evalCaches.material != nullptr;
        return count;
    }

    EngineSession session;
    EngineOptions& options = session.options;
    Board board;
};

TEST_F(ThinkRequestTest, ClockTimesAreAllottedFromTheOptionsAtEachRequest) {
    TestSearch test;
    TokenReader reader("wtime 60000 btime 1000 depth 1");
    const SearchLimits limits = parseGoCommand(reader, board);
    options.set("Ponder", "true");
    test.state.params = searchParametersFromOptions(options);
    applySearchLimits(test.state, limits);
    EXPECT_EQ(test.state.time.budget().targetTime, 1875);
    EXPECT_EQ(test.state.time.budget().hardTimeLimit, 7500);
    options.set("Ponder", "false");
    test.state.params = searchParametersFromOptions(options);
    applySearchLimits(test.state, limits);
    EXPECT_EQ(test.state.time.budget().targetTime, 1500);
    EXPECT_EQ(test.state.depthLimit, 1);
}

TEST_F(ThinkRequestTest, CastlingNotationFollowsTheOptionAtEachRequest) {
    ASSERT_TRUE(board.setFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    for (const auto& [chess960, answer] :
         {std::pair{"true", "bestmove e1h1"}, std::pair{"false", "bestmove e1g1"}}) {
        options.set(OptionId::UCI_CHESS960, chess960);
        testing::internal::CaptureStdout();
        go("depth 1 searchmoves e1g1");
        EXPECT_NE(testing::internal::GetCapturedStdout().find(answer), std::string::npos) << chess960;
    }
}

TEST_F(ThinkRequestTest, EveryThreadRecordStartsTheSearchAfresh) {
    SearchState earlier;
    WorkerThread* threads = session.search.threads.joinSearch(earlier);
    threads[MAX_THREADS - 1].nodes = 1234;
    threads[MAX_THREADS - 1].plyOneReSearch = true;
    go("depth 1 movetime 100000");
    EXPECT_EQ(threads[MAX_THREADS - 1].nodes, 0);
    EXPECT_FALSE(threads[MAX_THREADS - 1].plyOneReSearch);
    EXPECT_GT(threads[0].nodes, 0);
}

TEST_F(ThinkRequestTest, ThreadsOptionIsAppliedWithinItsRange) {
    options.set("Threads", "3");
    go("depth 1");
    EXPECT_EQ(threadsWithCaches(), 3);
    options.set("Threads", "64");
    go("depth 1");
    EXPECT_EQ(threadsWithCaches(), MAX_THREADS);
}

// The time a search's threads wait is part of that search: a worker whose
// wait began in the search before (and went on through the pause after it)
// counts only the part after this search began.
TEST_F(ThinkRequestTest, IdleTimeStaysWithinTheSearchThatWaited) {
    options.set("Threads", "2");
    options.set(OptionId::OWN_BOOK, "false");
    TokenReader first("depth 9");
    runSearchRequest(session, board, parseGoCommand(first, board), InputEnd::IGNORED);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A position the table knows nothing of, so that the workers have work.
    ASSERT_TRUE(board.setFromFen("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9"));
    TokenReader reader("depth 9");
    const SearchLimits limits = parseGoCommand(reader, board);
    const auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStdout();
    const SearchOutcome outcome = runSearchRequest(session, board, limits, InputEnd::IGNORED);
    testing::internal::GetCapturedStdout();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(outcome.idleMicroseconds, 0);
    EXPECT_LE(outcome.idleMicroseconds, 2 * elapsed);
}

// A GUI waits for "readyok" after changing the table sizes: the allocation
// happens then, not inside the next move's time.
TEST_F(ThinkRequestTest, IsreadyAppliesTheHashAndThreadsOptions) {
    options.set("Hash", "8");
    options.set("Threads", "3");
    dispatchCommand(session, "isready");
    EXPECT_EQ(session.search.transTable.clusterCount, clusterCountForMegabytes(8));
    EXPECT_EQ(threadsWithCaches(), 3);
    options.set("Hash", std::to_string(DEFAULT_HASH_MB));
    dispatchCommand(session, "isready");
    EXPECT_EQ(session.search.transTable.clusterCount, clusterCountForMegabytes(DEFAULT_HASH_MB));
}
TEST_F(ThinkRequestTest, ClearHashEmptiesTheTableOncePerPress) {
    constexpr Key UNRELATED_KEY = 0x123456789abcdefULL;
    TransTable& transTable = session.search.transTable;
    TransHit hit;
    FreshWriteBatch writes;
    transTable.save(UNRELATED_KEY, 0, 20, NO_MOVE, SCORE_NO_BOUND, writes);
    go("depth 1");
    EXPECT_TRUE(transTable.probe(UNRELATED_KEY, hit));

    options.press("Clear Hash");
    go("depth 1");
    EXPECT_FALSE(transTable.probe(UNRELATED_KEY, hit));
    EXPECT_FALSE(options.flag(OptionId::CLEAR_HASH));
}

// The fuzz target's ceiling ends every search, also one that waits for "stop"
// or ponders: with no input left, the answer then follows at once.
TEST_F(ThinkRequestTest, NodeCeilingEndsEverySearchWhateverItsLimits) {
    constexpr int64_t CEILING = 3000;
    constexpr int64_t MOST_NODES_PAST_IT = 2048;  // two polls' worth
    options.set(OptionId::THREADS, "1");
    options.set(OptionId::OWN_BOOK, "false");
    for (const char* arguments : {"infinite", "ponder", "depth 60 movetime 1000000", "nodes 1000000",
                                  "wtime 1000000 btime 1000000"}) {
        TokenReader reader(arguments);
        SearchLimits limits = parseGoCommand(reader, board);
        limits.nodeCeiling = CEILING;
        ConversationRecorder recorder;
        const MemoryConversation noInput("", recorder);
        const SearchOutcome outcome = runSearchRequest(session, board, limits, InputEnd::IGNORED);
        EXPECT_GE(outcome.nodes, CEILING) << arguments;
        EXPECT_LE(outcome.nodes, CEILING + MOST_NODES_PAST_IT) << arguments;
        EXPECT_NE(outcome.bestMove, NO_MOVE) << arguments;
    }
}

TEST_F(ThinkRequestTest, SearchLogRecordsTheRequestAndIsClosedAfterwards) {
    const std::string path = testing::TempDir() + "think_test_search_log.txt";
    std::remove(path.c_str());
    options.set("Use Search Log", "true");
    options.set("Search Log Filename", path);
    go("wtime 60000 winc 500 btime 1 movestogo 9 depth 1");

    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    const std::string text = contents.str();
    EXPECT_EQ(text.find("Searching: " + board.toFen() +
                        "\n"
                        "infinite: 0 ponder: 0 time: 60000 increment: 500 moves to go: 9\n"),
              0u)
        << text;
    EXPECT_NE(text.find("\nPonder move: "), std::string::npos) << "the summary ends the search's log";
    std::remove(path.c_str());
}

}  // namespace
