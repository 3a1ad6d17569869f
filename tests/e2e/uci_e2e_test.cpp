// The "uci" handshake and "setoption" replies, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_process.h"
#include "engine_session.h"
#include "platform/processors.h"

namespace {

// The declarations as a GUI sees them; two defaults follow the count of the
// processors the engine may use, which it takes from this test's own mask.
std::string expectedOptionLines() {
    const int processors = onlineProcessorCount();
    const std::string threads = std::to_string(processors <= 6 ? processors : 7);
    const std::string splitDepth = processors > 4 ? "6" : "4";
    const std::string spin = " type spin default ";
    std::string lines;
    auto add = [&lines](const std::string& text) { lines += "option name " + text + "\n"; };
    auto percent = [&](const std::string& name) { add(name + spin + "100 min 0 max 200"); };
    add("Use Search Log type check default false");
    add("Search Log Filename type string default SearchLog.txt");
    add("Book File type string default book.bin");
    for (const char* name : {"Mobility (Middle Game)", "Mobility (Endgame)", "Pawn Structure (Middle Game)",
                             "Pawn Structure (Endgame)", "Passed Pawns (Middle Game)",
                             "Passed Pawns (Endgame)", "Space", "Aggressiveness", "Cowardice"})
        percent(name);
    add("King Safety Curve type combo default Quadratic var Quadratic var Linear");
    add("King Safety Coefficient" + spin + "40 min 1 max 100");
    add("King Safety X Intercept" + spin + "0 min 0 max 20");
    add("King Safety Max Slope" + spin + "30 min 10 max 100");
    add("King Safety Max Value" + spin + "500 min 100 max 1000");
    add("Queen Contact Check Bonus" + spin + "3 min 0 max 8");
    add("Queen Check Bonus" + spin + "2 min 0 max 4");
    add("Rook Check Bonus" + spin + "1 min 0 max 4");
    add("Bishop Check Bonus" + spin + "1 min 0 max 4");
    add("Knight Check Bonus" + spin + "1 min 0 max 4");
    add("Discovered Check Bonus" + spin + "3 min 0 max 8");
    add("Mate Threat Bonus" + spin + "3 min 0 max 8");
    const std::pair<const char*, const char*> extensions[] = {{"Check Extension", "2"},
                                                              {"Check Extension", "1"},
                                                              {"Single Reply Extension", "2"},
                                                              {"Single Reply Extension", "2"},
                                                              {"Mate Threat Extension", "0"},
                                                              {"Mate Threat Extension", "0"},
                                                              {"Pawn Push to 7th Extension", "1"},
                                                              {"Pawn Push to 7th Extension", "1"},
                                                              {"Passed Pawn Extension", "1"},
                                                              {"Passed Pawn Extension", "0"},
                                                              {"Pawn Endgame Extension", "2"},
                                                              {"Pawn Endgame Extension", "2"}};
    for (int i = 0; i < 12; ++i)
        add(std::string(extensions[i].first) + (i % 2 == 0 ? " (PV nodes)" : " (non-PV nodes)") + spin +
            extensions[i].second + " min 0 max 2");
    add("Full Depth Moves (PV nodes)" + spin + "14 min 1 max 100");
    add("Full Depth Moves (non-PV nodes)" + spin + "3 min 1 max 100");
    add("Threat Depth" + spin + "5 min 0 max 100");
    add("Selective Plies" + spin + "7 min 0 max 10");
    add("Futility Pruning (Main Search) type check default true");
    add("Futility Pruning (Quiescence Search) type check default true");
    add("Futility Margin 0" + spin + "50 min 0 max 1000");
    add("Futility Margin 1" + spin + "100 min 0 max 1000");
    add("Futility Margin 2" + spin + "200 min 0 max 1000");
    add("Maximum Razoring Depth" + spin + "3 min 0 max 4");
    add("Razoring Margin" + spin + "300 min 150 max 600");
    add("Randomness" + spin + "0 min 0 max 10");
    add("Minimum Split Depth" + spin + splitDepth + " min 4 max 7");
    add("Maximum Number of Threads per Split Point" + spin + "5 min 4 max 8");
    add("Threads" + spin + threads + " min 1 max 8");
    add("Hash" + spin + "32 min 4 max 4096");
    add("Clear Hash type button");
    add("Ponder type check default true");
    add("OwnBook type check default true");
    add("MultiPV" + spin + "1 min 1 max 500");
    add("UCI_ShowCurrLine type check default false");
    add("UCI_Chess960 type check default false");
    return lines;
}

// Everything after the banner in answer to "uci", with "uciok" as the last line. Both handshake
// tests use it, so they demand the same text before and after options are set.
std::string expectedUciReply() {
    return "id name Talvik 2.2.1\nid author Valdrun\n" + expectedOptionLines() + "uciok\n";
}

TEST(UciHandshake, DeclaresEveryOptionInOrder) {
    const EngineRun run = runEngine("uci\nquit\n");
    EXPECT_EQ(run.out, bannerLine() + expectedUciReply());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(UciHandshake, DeclaredDefaultsSurviveSetoption) {
    // Hash is set to 64 and the curve to Linear, yet the reply must still declare 32 and
    // Quadratic: a declaration shows the default, not the current value. The extra spaces in the
    // curve's name must not matter either, since an unknown name would add a line before the
    // reply.
    const EngineRun run =
        runEngine("setoption name Hash value 64\nsetoption name King  Safety   Curve value Linear\nuci\n");
    EXPECT_EQ(run.out, bannerLine() + expectedUciReply());
}

TEST(Setoption, ReportsUnknownNamesOnly) {
    // Lines without a name are passed over in silence, and "Clear Hash" needs no value. Only the
    // last name is unknown; it is reported with its runs of spaces reduced to one and without the
    // value "1 2". The closing "readyok" shows that the engine still reads commands afterwards.
    const EngineRun run = runEngine(
        "setoption name Hash value 64\n"
        "setoption name Clear Hash\n"
        "setoption\n"
        "setoption foo\n"
        "setoption name\n"
        "setoption name No  Such   Thing value 1 2\n"
        "isready\n");
    EXPECT_EQ(run.out, bannerLine() +
                           "No such option: No Such Thing\n"
                           "readyok\n");
    EXPECT_EQ(run.exitStatus, 0);
}

// Interfaces spell option names their own way (Scid sends "MultiPv"): a name
// matches without regard to case, and only one that matches no option in any
// case is reported, as it was typed.
TEST(Setoption, NamesMatchWithoutRegardToCase) {
    const struct {
        const char* line;
        // What must be printed before the "readyok" of this line; empty for a name that is known.
        const char* reply;
    } spellings[] = {
        {"setoption name MultiPv value 3", ""},
        {"setoption name multipv value 1", ""},
        {"setoption name hash value 64", ""},
        {"setoption name HASH value 16", ""},
        {"setoption name clear hash", ""},
        {"setoption name CLEAR HASH", ""},
        {"setoption name threads value 1", ""},
        {"setoption name ownbook value false", ""},
        {"setoption name uci_chess960 value false", ""},
        {"setoption name book file value book.bin", ""},
        {"setoption name KING  safety   CURVE value Linear", ""},
        {"setoption name maximum number of threads per split point value 5", ""},
        {"setoption name hash size value 64", "No such option: hash size\n"},
        {"setoption name Clear Hash Now", "No such option: Clear Hash Now\n"},
        {"setoption name UCI-Chess960 value true", "No such option: UCI-Chess960\n"},
    };
    std::string input;
    std::string expected = bannerLine();
    for (const auto& spelling : spellings) {
        // An "isready" follows each spelling, so its "readyok" fences off the reply, and a report
        // that is missing or too many shows at the spelling that caused it. One operand has to be
        // a std::string, since two plain character pointers cannot be added.
        input += spelling.line + std::string("\nisready\n");
        expected += spelling.reply + std::string("readyok\n");
    }
    const EngineRun run = runEngine(input);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.exitStatus, 0);
}

// The lines of a search, from "go" to its answer (input stays open until then).
std::vector<std::string> searchLines(EngineSession& engine, const std::string& go) {
    // The transcript keeps the lines of earlier searches too, so its size before "go" marks where
    // this search's lines begin.
    const size_t from = engine.transcript.size();
    engine.sendLine(go);
    // A timeout fails the test but does not stop it, so the lines received so far are still
    // returned.
    EXPECT_TRUE(engine.waitFor("bestmove ", 60000).has_value()) << go;
    std::vector<std::string> lines;
    for (size_t i = from; i < engine.transcript.size(); ++i) lines.push_back(engine.transcript[i].text);
    return lines;
}

// Callers end the prefix with a space where a number closes it, so "info multipv 3 " does not
// match a line numbered 30.
bool startsAny(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
}

// Spelt in another case, options still act: "MultiPv 3" gives three lines of
// analysis, and "book file" names the book the next search looks at.
TEST(Setoption, NamesInAnyCaseTakeEffect) {
    EngineSession engine;
    // The book is switched off so that the first search has to analyse and cannot answer with a
    // book move.
    for (const char* line : {"setoption name ownbook value false", "setoption name threads value 1",
                             "setoption name MultiPv value 3", "position startpos"})
        engine.sendLine(line);
    const std::vector<std::string> analysis = searchLines(engine, "go depth 3");
    EXPECT_TRUE(startsAny(analysis, "info multipv 3 "));
    // The pair of checks pins the count: a third line shows that the option took effect, and no
    // fourth shows that its value was kept to.
    EXPECT_FALSE(startsAny(analysis, "info multipv 4 "));

    // The book has to be on again, or the next search would have no reason to look at the file
    // named below.
    engine.sendLine("setoption name ownbook value true");
    // "/" exists on every Unix system but is a directory, so the test needs no file of its own to
    // get a fixed message.
    engine.sendLine("setoption name book file value /");
    // The message must be the first line after "go", ahead of any analysis, which is why front()
    // is compared instead of searching all the lines.
    EXPECT_EQ(searchLines(engine, "go depth 1").front(),
              "info string Book File / is not a file; no book is used");

    EXPECT_EQ(engine.finish(5000), 0);
}

}  // namespace
