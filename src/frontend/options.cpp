/*
 * Keeps the option table and converts between its text and the values the engine uses. Small
 * constexpr builders make one record per option, static assertions check the finished table, and
 * each EngineOptions copies it to hold its own current values. A "setoption" line goes through
 * setOptionCommand, which reaches a record by name with set or press; access by OptionId uses the
 * id directly as the array index. Values stay text until flag, integer or clampedInteger reads
 * them.
 */
#include "frontend/options.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "frontend/decimal.h"
#include "platform/platform.h"
#include "frontend/token_reader.h"

namespace {

// Copies text into a fixed field, cutting it so that the terminating zero always fits.
template <size_t Capacity>
constexpr void copyText(char (&field)[Capacity], std::string_view text) {
    // A value field of 300 bytes therefore holds at most 299 bytes of text. Bytes behind the new
    // zero may keep older text, which readers never reach because they stop at the zero.
    const size_t length = std::min(text.size(), Capacity - 1);
    for (size_t i = 0; i < length; ++i) field[i] = text[i];
    field[length] = '\0';
}

// Writes the number as text without checking the capacity. The field needs 12 bytes for the
// longest case, "-2147483648": a sign, ten digits and the zero.
template <size_t Capacity>
constexpr void writeDecimal(char (&field)[Capacity], int32_t value) {
    // Negating in unsigned arithmetic avoids signed overflow: -2147483648 has no positive int32_t
    // counterpart but becomes 2147483648 here.
    uint32_t magnitude = value < 0 ? 0U - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char reversed[10];
    int digitCount = 0;
    // Digits come out lowest first, so 40 is gathered as '0', '4' and then copied backwards. The
    // body runs at least once so that 0 still yields a digit.
    do {
        reversed[digitCount++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t at = 0;
    if (value < 0) field[at++] = '-';
    while (digitCount > 0) field[at++] = reversed[--digitCount];
    field[at] = '\0';
}

constexpr EngineOption makeOption(OptionId id, std::string_view name, OptionKind kind,
                                  std::string_view defaultValue) {
    // Value initialization zeroes what the builders leave unset: the bounds, the pinned mark and
    // the choice list, whose empty texts mark its end.
    EngineOption option{};
    option.id = id;
    copyText(option.name, name);
    copyText(option.defaultValue, defaultValue);
    copyText(option.currentValue, defaultValue);
    option.kind = kind;
    return option;
}

constexpr EngineOption spin(OptionId id, std::string_view name, int32_t defaultValue, int32_t min,
                            int32_t max) {
    char defaultText[12]{};
    writeDecimal(defaultText, defaultValue);
    EngineOption option = makeOption(id, name, OPTION_SPIN, defaultText);
    option.min = min;
    option.max = max;
    return option;
}

constexpr EngineOption combo(OptionId id, std::string_view name, std::string_view defaultValue,
                             std::initializer_list<std::string_view> choices) {
    EngineOption option = makeOption(id, name, OPTION_COMBO, defaultValue);
    int index = 0;
    // The index is not checked here, but the table is a constant expression, so a choice beyond
    // OPTION_CHOICE_COUNT stops compilation.
    for (std::string_view choice : choices) copyText(option.values[index++], choice);
    return option;
}

constexpr EngineOption check(OptionId id, std::string_view name, bool defaultValue) {
    return makeOption(id, name, OPTION_CHECK, defaultValue ? "true" : "false");
}

constexpr EngineOption text(OptionId id, std::string_view name, std::string_view defaultValue) {
    return makeOption(id, name, OPTION_STRING, defaultValue);
}

constexpr EngineOption button(OptionId id, std::string_view name) {
    // "false" means not pressed. It is also the declared default, which the "uci" line leaves out
    // for buttons.
    return makeOption(id, name, OPTION_BUTTON, "false");
}

constexpr EngineOption listEnd() { return makeOption(OptionId::COUNT, "", OPTION_LIST_END, ""); }

// ASCII letters only, so that no locale changes which names match.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Option names match without regard to case, as interfaces expect: Scid, for
// one, sends "MultiPv".
constexpr bool sameNameIgnoringCase(std::string_view given, std::string_view declared) {
    // Equal lengths are needed for the indexing below, and they keep a mere prefix such as
    // "Futility Margin" from matching "Futility Margin 0".
    if (given.size() != declared.size()) return false;
    for (size_t i = 0; i < given.size(); ++i)
        if (asciiLower(given[i]) != asciiLower(declared[i])) return false;
    return true;
}

// UCI type words, indexed by OptionKind.
constexpr const char* KIND_WORDS[] = {"spin", "combo", "check", "string", "button"};

// "Threads" defaults to one thread per processor, but never to more than this.
constexpr int MOST_DEFAULT_THREADS = 7;
// Beyond this many processors splitting pays only at a greater depth.
constexpr int FEW_PROCESSORS = 4;
constexpr int SPLIT_DEPTH_FEW_PROCESSORS = 4;
constexpr int SPLIT_DEPTH_MANY_PROCESSORS = 6;

// Expects a real option: the end record's kind lies past the last entry of KIND_WORDS.
std::string declarationLine(const EngineOption& option) {
    std::string line = "option name ";
    line += option.name;
    line += " type ";
    line += KIND_WORDS[option.kind];
    if (option.kind != OPTION_BUTTON) {
        line += " default ";
        line += option.defaultValue;
    }
    if (option.kind == OPTION_SPIN)
        line += " min " + std::to_string(option.min) + " max " + std::to_string(option.max);
    if (option.kind == OPTION_COMBO) {
        for (const char* choice : option.values) {
            // The first empty text ends a short list; a list using all the slots ends with the
            // loop.
            if (*choice == '\0') break;
            line += " var ";
            line += choice;
        }
    }
    return line;
}

}  // namespace

namespace {

// Every option once, in the order of OptionId, then the end record.
constexpr auto DECLARED_OPTIONS = std::to_array<EngineOption>({
    check(OptionId::USE_SEARCH_LOG, "Use Search Log", false),
    text(OptionId::SEARCH_LOG_FILENAME, "Search Log Filename", "SearchLog.txt"),
    text(OptionId::BOOK_FILE, "Book File", "book.bin"),
    spin(OptionId::MOBILITY_MG, "Mobility (Middle Game)", 100, 0, 200),
    spin(OptionId::MOBILITY_EG, "Mobility (Endgame)", 100, 0, 200),
    spin(OptionId::PAWN_STRUCTURE_MG, "Pawn Structure (Middle Game)", 100, 0, 200),
    spin(OptionId::PAWN_STRUCTURE_EG, "Pawn Structure (Endgame)", 100, 0, 200),
    spin(OptionId::PASSED_PAWNS_MG, "Passed Pawns (Middle Game)", 100, 0, 200),
    spin(OptionId::PASSED_PAWNS_EG, "Passed Pawns (Endgame)", 100, 0, 200),
    spin(OptionId::SPACE, "Space", 100, 0, 200),
    spin(OptionId::AGGRESSIVENESS, "Aggressiveness", 100, 0, 200),
    spin(OptionId::COWARDICE, "Cowardice", 100, 0, 200),
    combo(OptionId::KING_SAFETY_CURVE, "King Safety Curve", "Quadratic", {"Quadratic", "Linear"}),
    spin(OptionId::KING_SAFETY_COEFFICIENT, "King Safety Coefficient", 40, 1, 100),
    spin(OptionId::KING_SAFETY_X_INTERCEPT, "King Safety X Intercept", 0, 0, 20),
    spin(OptionId::KING_SAFETY_MAX_SLOPE, "King Safety Max Slope", 30, 10, 100),
    spin(OptionId::KING_SAFETY_MAX_VALUE, "King Safety Max Value", 500, 100, 1000),
    spin(OptionId::QUEEN_CONTACT_CHECK_BONUS, "Queen Contact Check Bonus", 3, 0, 8),
    spin(OptionId::QUEEN_CHECK_BONUS, "Queen Check Bonus", 2, 0, 4),
    spin(OptionId::ROOK_CHECK_BONUS, "Rook Check Bonus", 1, 0, 4),
    spin(OptionId::BISHOP_CHECK_BONUS, "Bishop Check Bonus", 1, 0, 4),
    spin(OptionId::KNIGHT_CHECK_BONUS, "Knight Check Bonus", 1, 0, 4),
    spin(OptionId::DISCOVERED_CHECK_BONUS, "Discovered Check Bonus", 3, 0, 8),
    spin(OptionId::MATE_THREAT_BONUS, "Mate Threat Bonus", 3, 0, 8),
    spin(OptionId::CHECK_EXTENSION_PV, "Check Extension (PV nodes)", 2, 0, 2),
    spin(OptionId::CHECK_EXTENSION_NON_PV, "Check Extension (non-PV nodes)", 1, 0, 2),
    spin(OptionId::SINGLE_REPLY_EXTENSION_PV, "Single Reply Extension (PV nodes)", 2, 0, 2),
    spin(OptionId::SINGLE_REPLY_EXTENSION_NON_PV, "Single Reply Extension (non-PV nodes)", 2, 0, 2),
    spin(OptionId::MATE_THREAT_EXTENSION_PV, "Mate Threat Extension (PV nodes)", 0, 0, 2),
    spin(OptionId::MATE_THREAT_EXTENSION_NON_PV, "Mate Threat Extension (non-PV nodes)", 0, 0, 2),
    spin(OptionId::PAWN_PUSH_7TH_EXTENSION_PV, "Pawn Push to 7th Extension (PV nodes)", 1, 0, 2),
    spin(OptionId::PAWN_PUSH_7TH_EXTENSION_NON_PV, "Pawn Push to 7th Extension (non-PV nodes)", 1, 0, 2),
    spin(OptionId::PASSED_PAWN_EXTENSION_PV, "Passed Pawn Extension (PV nodes)", 1, 0, 2),
    spin(OptionId::PASSED_PAWN_EXTENSION_NON_PV, "Passed Pawn Extension (non-PV nodes)", 0, 0, 2),
    spin(OptionId::PAWN_ENDGAME_EXTENSION_PV, "Pawn Endgame Extension (PV nodes)", 2, 0, 2),
    spin(OptionId::PAWN_ENDGAME_EXTENSION_NON_PV, "Pawn Endgame Extension (non-PV nodes)", 2, 0, 2),
    spin(OptionId::FULL_DEPTH_MOVES_PV, "Full Depth Moves (PV nodes)", 14, 1, 100),
    spin(OptionId::FULL_DEPTH_MOVES_NON_PV, "Full Depth Moves (non-PV nodes)", 3, 1, 100),
    spin(OptionId::THREAT_DEPTH, "Threat Depth", 5, 0, 100),
    spin(OptionId::SELECTIVE_PLIES, "Selective Plies", 7, 0, 10),
    check(OptionId::FUTILITY_PRUNING_MAIN, "Futility Pruning (Main Search)", true),
    check(OptionId::FUTILITY_PRUNING_QUIESCENCE, "Futility Pruning (Quiescence Search)", true),
    spin(OptionId::FUTILITY_MARGIN_0, "Futility Margin 0", 50, 0, 1000),
    spin(OptionId::FUTILITY_MARGIN_1, "Futility Margin 1", 100, 0, 1000),
    spin(OptionId::FUTILITY_MARGIN_2, "Futility Margin 2", 200, 0, 1000),
    spin(OptionId::MAXIMUM_RAZORING_DEPTH, "Maximum Razoring Depth", 3, 0, 4),
    spin(OptionId::RAZORING_MARGIN, "Razoring Margin", 300, 150, 600),
    spin(OptionId::RANDOMNESS, "Randomness", 0, 0, 10),
    spin(OptionId::MINIMUM_SPLIT_DEPTH, "Minimum Split Depth", 4, 4, 7),
    spin(OptionId::MAX_THREADS_PER_SPLIT, "Maximum Number of Threads per Split Point", 5, 4, 8),
    spin(OptionId::THREADS, "Threads", 1, 1, 8),
    spin(OptionId::HASH, "Hash", 32, 4, 4096),
    button(OptionId::CLEAR_HASH, "Clear Hash"),
    check(OptionId::PONDER, "Ponder", true),
    check(OptionId::OWN_BOOK, "OwnBook", true),
    spin(OptionId::MULTI_PV, "MultiPV", 1, 1, 500),
    check(OptionId::UCI_SHOW_CURR_LINE, "UCI_ShowCurrLine", false),
    check(OptionId::UCI_CHESS960, "UCI_Chess960", false),
    listEnd(),
});

// A missing or extra row changes the size, so an OptionId added without its record does not
// compile.
static_assert(DECLARED_OPTIONS.size() == OPTION_COUNT + 1, "one record per OptionId and the end record");
// Lookup by id uses the id as an index and never compares it, so two swapped rows would silently
// give each option the other's value.
static_assert(
    [] {
        for (int i = 0; i < OPTION_COUNT; ++i)
            if (DECLARED_OPTIONS[i].id != static_cast<OptionId>(i)) return false;
        return DECLARED_OPTIONS[OPTION_COUNT].kind == OPTION_LIST_END;
    }(),
    "the records follow the order of OptionId");
// find returns the first match, so a second option with the same name could never be set by name.
static_assert(
    [] {
        for (int i = 0; i < OPTION_COUNT; ++i)
            for (int j = i + 1; j < OPTION_COUNT; ++j)
                if (sameNameIgnoringCase(DECLARED_OPTIONS[i].name, DECLARED_OPTIONS[j].name)) return false;
        return true;
    }(),
    "no two names differ only in case, so that a name finds one option");

}  // namespace

EngineOptions::EngineOptions() : registry(DECLARED_OPTIONS) {}

EngineOption* EngineOptions::find(std::string_view name) {
    // The span stops before the end record. Its name is empty, so an empty name would otherwise
    // match it; here it gives nullptr.
    for (EngineOption& option : std::span(registry.data(), OPTION_COUNT))
        if (sameNameIgnoringCase(name, option.name)) return &option;
    return nullptr;
}

// Only the exact text "true" counts. The case is ignored in option names but not in values, so
// "True" or "1" reads as false.
bool EngineOptions::flag(OptionId id) const { return std::string_view(record(id).currentValue) == "true"; }

int32_t EngineOptions::integer(OptionId id) const { return readDecimalWrapped(record(id).currentValue); }

// For "Threads", with bounds 1 to 8, "12" gives 8 and "abc" reads as 0 and gives 1. Wrapping to 32
// bits comes before the clamp. It is meant for spin options: other kinds have both bounds 0, so
// the result would be 0.
int32_t EngineOptions::clampedInteger(OptionId id) const {
    const EngineOption& option = record(id);
    return std::clamp(readDecimalWrapped(option.currentValue), option.min, option.max);
}

std::string EngineOptions::text(OptionId id) const { return record(id).currentValue; }

void EngineOptions::set(std::string_view name, std::string_view value) {
    EngineOption* option = find(name);
    if (option == nullptr) {
        sendLine("No such option: " + std::string(name));
        return;
    }
    // A pinned option drops the value without a message. The value is stored unchecked, even
    // outside the bounds, because clampedInteger limits it on reading.
    if (!option->pinned) copyText(option->currentValue, value);
}

// Ignores the pinned mark, unlike the overload by name, so the program itself can still change a
// pinned option.
void EngineOptions::set(OptionId id, std::string_view value) { copyText(record(id).currentValue, value); }

void EngineOptions::pin(OptionId id, std::string_view value) {
    set(id, value);
    record(id).pinned = true;
}

// Goes through set by name, so an unknown button is reported and a pinned one stays unpressed.
void EngineOptions::press(std::string_view name) { set(name, "true"); }

bool EngineOptions::consumeButton(OptionId id) {
    // Testing and resetting together is what makes a press count once; a second call returns false
    // until the next press.
    if (!flag(id)) return false;
    set(id, "false");
    return true;
}

// Replaces the current value as well as the default, so it belongs at start-up, before any
// "setoption" whose value it would overwrite. It does not look at the pinned mark.
void EngineOptions::setDeclaredDefault(OptionId id, int32_t value) {
    EngineOption& option = record(id);
    writeDecimal(option.defaultValue, value);
    writeDecimal(option.currentValue, value);
}

// Must run before the options are declared to the interface, or the "uci" reply would show the
// table's fixed defaults.
void EngineOptions::adjustDefaultsFor(int processorCount) {
    const ProcessorDefaults defaults = processorDependentDefaults(processorCount);
    setDeclaredDefault(OptionId::THREADS, defaults.threads);
    setDeclaredDefault(OptionId::MINIMUM_SPLIT_DEPTH, defaults.minimumSplitDepth);
}

std::vector<std::string> optionDeclarationLines(const EngineOptions& options) {
    std::vector<std::string> lines;
    // Stops before the end record, which has no type word to print.
    for (int i = 0; i < OPTION_COUNT; ++i) lines.push_back(declarationLine(options.records()[i]));
    return lines;
}

void printOptionDeclarations(const EngineOptions& options) {
    for (const std::string& line : optionDeclarationLines(options)) sendLine(line);
}

ProcessorDefaults processorDependentDefaults(int processorCount) {
    // 2 processors give 2 threads and split depth 4; 8 give 7 threads and split depth 6. From one
    // processor upward both results lie within the declared bounds of their options.
    return {std::min(processorCount, MOST_DEFAULT_THREADS),
            processorCount > FEW_PROCESSORS ? SPLIT_DEPTH_MANY_PROCESSORS : SPLIT_DEPTH_FEW_PROCESSORS};
}

void setOptionCommand(EngineOptions& options, TokenReader& reader) {
    // A line that does not continue with "name" and at least one more word is ignored without a
    // reply. The first name word is read before the loop, so it belongs to the name even if it is
    // "value".
    if (reader.readToken() != "name" || !reader.hasMore()) return;
    // Name words are joined by one blank until "value" or the end of the line.
    std::string name = reader.readToken();
    while (reader.hasMore()) {
        const std::string word = reader.readToken();
        if (word == "value") {
            reader.skipBlanks();
            // Everything after "value" is handed over as one text instead of word by word, so a
            // file name may contain blanks. "name Book File value my book.bin" sets "Book File" to
            // "my book.bin".
            options.set(name, reader.rest());
            return;
        }
        name += ' ';
        name += word;
    }
    // Without "value" the line counts as a button press: "name Clear Hash" stores "true" there.
    // The option's kind is not checked, so "name Ponder" alone also stores "true".
    options.press(name);
}
