/*
 * Drives an engine option table through "setoption" lines and direct calls, then checks the stored
 * text, its conversion to numbers and flags, the declared defaults and the messages on standard
 * output. Each test gets a new fixture holding two tables built alike: the test changes one and
 * may compare it with the const other. Command lines go through one helper that drops the first
 * word before handing the rest to the command under test. The suite names are aliases of that one
 * fixture, so they only group the tests; the processor rule needs no table and stands outside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/options.h"
#include "frontend/token_reader.h"

namespace {

// Each test starts from the options as compiled, before the engine's start-up
// adjusts the machine-dependent defaults.
class OptionsFixture : public testing::Test {
protected:
    // Runs a whole "setoption ..." line the way the command loop hands it over.
    void runLine(const std::string& line) {
        TokenReader reader(line);
        // The command word is read and dropped here, because setOptionCommand expects a reader
        // that already stands behind "setoption".
        reader.readToken();
        setOptionCommand(options, reader);
    }

    // Runs the line and returns what it wrote on standard output.
    std::string outputOf(const std::string& line) {
        // The capture opens just before the command and closes right after it, so the result holds
        // this command's output alone. GoogleTest allows one stdout capture at a time, so calls
        // must not be nested inside another capture.
        testing::internal::CaptureStdout();
        runLine(line);
        return testing::internal::GetCapturedStdout();
    }

    bool currentValuesUnchanged() const {
        // Wrapping one side in std::string makes this a comparison of characters, not of pointers.
        // The loop stops before the end marker at index OPTION_COUNT, and declared defaults are
        // not compared.
        for (int i = 0; i < OPTION_COUNT; ++i)
            if (std::string(options.records()[i].currentValue) != compiled.records()[i].currentValue)
                return false;
        return true;
    }

    std::string declarationOf(const std::string& name) const {
        // Including " type " forces a match on the whole name, so an option whose name merely
        // begins with the given one is not picked up. An unknown name yields an empty string,
        // which then fails the caller's comparison.
        const std::string prefix = "option name " + name + " type ";
        for (const std::string& line : optionDeclarationLines(options))
            if (line.starts_with(prefix)) return line;
        return "";
    }

    // The baseline for currentValuesUnchanged; being const, it cannot be altered by a test by
    // mistake.
    const EngineOptions compiled;
    EngineOptions options;
};

using OptionsRegistry = OptionsFixture;

TEST_F(OptionsRegistry, StartsWithCurrentValuesEqualToDefaultsAndEndsWithMarker) {
    for (int i = 0; i < OPTION_COUNT; ++i)
        EXPECT_STREQ(options.records()[i].currentValue, options.records()[i].defaultValue)
            << options.records()[i].name;
    // The table has one record more than OPTION_COUNT: the marker sits directly behind the last
    // real option.
    EXPECT_EQ(options.records()[OPTION_COUNT].kind, OPTION_LIST_END);
}

TEST_F(OptionsRegistry, DeclarationsKeepTheDeclaredDefaultAfterAChange) {
    const std::vector<std::string> declared = optionDeclarationLines(options);
    runLine("setoption name Hash value 64");
    runLine("setoption name King Safety Curve value Linear");
    EXPECT_EQ(optionDeclarationLines(options), declared);
    // Shows that the command really took effect; otherwise the declarations could be equal just
    // because the line was ignored.
    EXPECT_EQ(options.integer(OptionId::HASH), 64);
}

// Letters match in either case; every other byte, blanks included, exactly.
TEST_F(OptionsRegistry, FindsNamesWithoutRegardToCase) {
    for (const char* spelling : {"Hash", "hash", "HASH", "hAsH"}) {
        // Must be an ASSERT, since the next line dereferences the result.
        ASSERT_NE(options.find(spelling), nullptr) << spelling;
        EXPECT_EQ(options.find(spelling)->id, OptionId::HASH) << spelling;
    }
    EXPECT_EQ(options.find("multipv")->id, OptionId::MULTI_PV);
    EXPECT_EQ(options.find("uci_chess960")->id, OptionId::UCI_CHESS960);
    EXPECT_EQ(options.find("MOBILITY (MIDDLE GAME)")->id, OptionId::MOBILITY_MG);
    // Each spelling is a near miss: a blank too many, a missing letter, nothing at all, or foreign
    // bytes. Byte 0x7F is '_' (0x5F) with bit 0x20 set, so a lookup that folded case by setting
    // that bit on every byte would wrongly accept it.
    for (const char* near : {"Hash ", " Hash", "Has", "", "Clear  Hash", "UCI\177Chess960", "Hash\xC3\xA9"})
        EXPECT_EQ(options.find(near), nullptr) << '"' << near << '"';
    // The explicit length of 6 keeps the NUL and the 'x' in the view. A comparison that stopped at
    // the NUL would find "Hash".
    EXPECT_EQ(options.find(std::string_view("Hash\0x", 6)), nullptr);
}

using OptionsConversion = OptionsFixture;

TEST_F(OptionsConversion, IntegerReadsLikeStrtolWrappedTo32Bits) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"64", 64},
        {" \t\n+12abc", 12},
        {"-7", -7},
        {"abc", 0},
        {"", 0},
        {"true", 0},
        {"0x1F", 0},
        {"- 5", 0},
        {"4294967297", 1},
        {"99999999999", 1215752191},
        {"2147483648", INT32_MIN},
        {"-2147483649", INT32_MAX},
        {"99999999999999999999", -1},  // strtol saturates at LONG_MAX
    };
    // The number is read first and then reduced to its low 32 bits: 4294967297 is 2^32 + 1 and
    // gives 1, and 99999999999 minus 23 times 2^32 gives 1215752191. The saturated case gives -1
    // because the low 32 bits of a 64-bit LONG_MAX are all ones, so that row relies on a 64-bit
    // long.
    for (const auto& c : cases) {
        options.set("Hash", c.text);
        EXPECT_EQ(options.integer(OptionId::HASH), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(OptionsConversion, ClampedIntegerStaysWithinDeclaredBounds) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {{"64", 64}, {"1", 4}, {"100000", 4096}, {"abc", 4}, {"-2147483648", 4}};
    // Clamping works on the converted number: "abc" reads as 0 and is raised to the minimum 4,
    // while 100000 is lowered to the maximum 4096.
    for (const auto& c : cases) {
        options.set("Hash", c.text);
        EXPECT_EQ(options.clampedInteger(OptionId::HASH), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(OptionsConversion, BooleanIsTrueOnlyForTheExactText) {
    EXPECT_TRUE(options.flag(OptionId::PONDER));
    EXPECT_FALSE(options.flag(OptionId::UCI_CHESS960));
    // Unlike option names, the value is compared with regard to case, and "1" is not taken as a
    // number.
    for (const char* text : {"True", "true ", "1", "yes", ""}) {
        options.set("Ponder", text);
        EXPECT_FALSE(options.flag(OptionId::PONDER)) << '"' << text << '"';
    }
    EXPECT_EQ(options.find("No Such Option"), nullptr);
}

TEST_F(OptionsConversion, ButtonIsConsumedOncePerPress) {
    EXPECT_FALSE(options.consumeButton(OptionId::CLEAR_HASH));
    runLine("setoption name Clear Hash");
    // A press is just the stored text "true". Consuming it reports the press and writes "false"
    // back, which is why the second call finds nothing.
    EXPECT_EQ(options.text(OptionId::CLEAR_HASH), "true");
    EXPECT_TRUE(options.consumeButton(OptionId::CLEAR_HASH));
    EXPECT_EQ(options.text(OptionId::CLEAR_HASH), "false");
    EXPECT_FALSE(options.consumeButton(OptionId::CLEAR_HASH));
}

// The fuzz target keeps the engine's memory and files within bounds this way.
TEST_F(OptionsConversion, PinnedOptionKeepsItsValueAgainstSetoption) {
    // Pinning both stores the given text and shuts out later commands. The three lines below try a
    // value, a missing value and a button press.
    options.pin(OptionId::HASH, "4");
    options.pin(OptionId::CLEAR_HASH, "false");
    for (const char* line :
         {"setoption name Hash value 100000", "setoption name Hash", "setoption name Clear Hash"})
        runLine(line);
    EXPECT_EQ(options.text(OptionId::HASH), "4");
    EXPECT_FALSE(options.consumeButton(OptionId::CLEAR_HASH));
    // Pinning works per option, so one that was not pinned still accepts its value.
    runLine("setoption name Threads value 3");
    EXPECT_EQ(options.integer(OptionId::THREADS), 3);
}

using OptionsSetoption = OptionsFixture;

TEST_F(OptionsSetoption, StoresTheValueAsWritten) {
    const struct {
        const char* line;
        const char* option;
        const char* stored;
    } cases[] = {
        {"setoption name Hash value 64", "Hash", "64"},
        {"setoption name Hash value  64 ", "Hash", "64 "},
        {"setoption\tname\tHash\tvalue\t64", "Hash", "64"},
        {"setoption name King  Safety   Curve value Linear", "King Safety Curve", "Linear"},
        {"setoption name Hash", "Hash", "true"},
        {"setoption name Hash value", "Hash", ""},
        {"setoption name Hash value   ", "Hash", ""},
        {"setoption name Hash value value 5", "Hash", "value 5"},
        {"setoption name Search Log Filename value my  log.txt  ", "Search Log Filename", "my  log.txt  "},
        {"setoption name King Safety Curve value Cubic", "King Safety Curve", "Cubic"},
        {"setoption name Threads value 99", "Threads", "99"},
        {"setoption name UCI_Chess960 value true", "UCI_Chess960", "true"},
        {"setoption name hash value 64", "Hash", "64"},
        {"setoption name MultiPv value 3", "MultiPV", "3"},
        {"setoption name clear hash", "Clear Hash", "true"},
        {"setoption name king  SAFETY curve value Linear", "King Safety Curve", "Linear"},
    };
    // Blanks before the value are skipped, but those inside and after it are kept; without the
    // word "value" the text "true" is stored. Nothing is checked against bounds or choices: "99"
    // is stored although Threads declares a maximum of 8. The table is not reset between rows, so
    // each row looks only at the option it names.
    for (const auto& c : cases) {
        runLine(c.line);
        EXPECT_STREQ(options.find(c.option)->currentValue, c.stored) << c.line;
    }
}

TEST_F(OptionsSetoption, PressingANonButtonStoresTrueWhichReadsAsZero) {
    runLine("setoption name Hash");
    // The text "true" has no leading digits, so it converts to 0, which lies below the declared
    // minimum of 4.
    EXPECT_EQ(options.integer(OptionId::HASH), 0);
}

TEST_F(OptionsSetoption, IgnoresCommandsWithoutAName) {
    // The keyword "name" must match exactly, so "Name" is refused although option names ignore
    // case.
    for (const char* line :
         {"setoption", "setoption   ", "setoption name", "setoption name   ", "setoption Name Hash value 5",
          "setoption nam Hash value 5", "setoption value 5", "setoption Hash value 5"}) {
        EXPECT_EQ(outputOf(line), "") << line;
        EXPECT_TRUE(currentValuesUnchanged()) << line;
    }
}

TEST_F(OptionsSetoption, ReportsUnknownNamesAndChangesNothing) {
    const struct {
        const char* line;
        const char* report;
    } cases[] = {
        {"setoption name hash  size value 64", "No such option: hash size\n"},
        {"setoption name Clear Hash Now", "No such option: Clear Hash Now\n"},
        {"setoption name value 5", "No such option: value 5\n"},
    };
    // The reported name is built from the words up to "value", joined by single blanks, in the
    // case they were typed. Directly after "name", the word "value" counts as part of the name,
    // hence "value 5".
    for (const auto& c : cases) {
        EXPECT_EQ(outputOf(c.line), c.report) << c.line;
        EXPECT_TRUE(currentValuesUnchanged()) << c.line;
    }
}

// Values are cut to the field's capacity; names are only compared, so an
// overlong one matches nothing and is reported whole.
TEST_F(OptionsSetoption, OverlongValuesAreCutAndOverlongNamesMatchNothing) {
    // One byte of the field is taken by the terminating NUL.
    const int longest = OPTION_VALUE_CAPACITY - 1;
    const std::string fits(longest, 'f');
    runLine("setoption name Search Log Filename value " + fits);
    EXPECT_EQ(options.text(OptionId::SEARCH_LOG_FILENAME), fits);

    std::string huge(10000, 'v');
    // The 'X' marks the first byte that has to be dropped, so a cut one place too late shows up in
    // the comparison.
    huge[longest] = 'X';
    runLine("setoption name Search Log Filename value " + huge);
    EXPECT_EQ(options.text(OptionId::SEARCH_LOG_FILENAME), huge.substr(0, longest));
    // The overlong text must not spill into another option's value.
    EXPECT_EQ(options.text(OptionId::BOOK_FILE), "book.bin");

    // The name begins with "Hash" on purpose: cutting it or comparing only a prefix could hit the
    // real option and change its value from 32.
    const std::string hugeName = "Hash" + std::string(10000, 'n');
    EXPECT_EQ(outputOf("setoption name " + hugeName + " value 64"), "No such option: " + hugeName + "\n");
    EXPECT_EQ(options.text(OptionId::HASH), "32");
}

using OptionsDefaults = OptionsFixture;

TEST(OptionsDefaultsRule, FollowsTheProcessorCount) {
    const struct {
        int processors;
        int threads;
        int minimumSplitDepth;
    } cases[] = {{1, 1, 4}, {2, 2, 4}, {4, 4, 4}, {5, 5, 6}, {6, 6, 6}, {7, 7, 6}, {8, 7, 6}};
    // Threads follow the processor count up to 7, so 8 processors still give 7. The split depth
    // steps from 4 to 6 at five processors.
    for (const auto& c : cases) {
        const ProcessorDefaults defaults = processorDependentDefaults(c.processors);
        EXPECT_EQ(defaults.threads, c.threads) << c.processors;
        EXPECT_EQ(defaults.minimumSplitDepth, c.minimumSplitDepth) << c.processors;
    }
}

TEST_F(OptionsDefaults, AdjustedDefaultsAreDeclaredAndCurrent) {
    options.adjustDefaultsFor(2);
    EXPECT_EQ(declarationOf("Threads"), "option name Threads type spin default 2 min 1 max 8");
    EXPECT_EQ(declarationOf("Minimum Split Depth"),
              "option name Minimum Split Depth type spin default 4 min 4 max 7");
    EXPECT_EQ(options.integer(OptionId::THREADS), 2);

    // A second call on the same table replaces the first result, going from 2 threads to 7. Unlike
    // "setoption", it changes the declared default along with the current value.
    options.adjustDefaultsFor(8);
    EXPECT_EQ(declarationOf("Threads"), "option name Threads type spin default 7 min 1 max 8");
    EXPECT_EQ(declarationOf("Minimum Split Depth"),
              "option name Minimum Split Depth type spin default 6 min 4 max 7");
    EXPECT_EQ(options.integer(OptionId::THREADS), 7);
    EXPECT_EQ(options.integer(OptionId::MINIMUM_SPLIT_DEPTH), 6);
}

}  // namespace
