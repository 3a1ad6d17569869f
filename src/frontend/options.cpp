#include "frontend/options.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <span>

#include "frontend/platform.h"
#include "frontend/token_reader.h"

namespace {

// Copies text into a fixed field, cutting it so that the terminating zero always fits.
template <size_t Capacity>
constexpr void copyText(char (&field)[Capacity], std::string_view text) {
    const size_t length = std::min(text.size(), Capacity - 1);
    for (size_t i = 0; i < length; ++i) field[i] = text[i];
    field[length] = '\0';
}

template <size_t Capacity>
constexpr void writeDecimal(char (&field)[Capacity], int32_t value) {
    uint32_t magnitude = value < 0 ? 0U - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char reversed[10];
    int digitCount = 0;
    do {
        reversed[digitCount++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t at = 0;
    if (value < 0) field[at++] = '-';
    while (digitCount > 0) field[at++] = reversed[--digitCount];
    field[at] = '\0';
}

constexpr EngineOption makeOption(std::string_view name, OptionKind kind, std::string_view defaultValue) {
    EngineOption option{};
    copyText(option.name, name);
    copyText(option.defaultValue, defaultValue);
    copyText(option.currentValue, defaultValue);
    option.kind = kind;
    return option;
}

constexpr EngineOption spin(std::string_view name, int32_t defaultValue, int32_t min, int32_t max) {
    char defaultText[12]{};
    writeDecimal(defaultText, defaultValue);
    EngineOption option = makeOption(name, OPTION_SPIN, defaultText);
    option.min = min;
    option.max = max;
    return option;
}

constexpr EngineOption combo(std::string_view name, std::string_view defaultValue,
                             std::initializer_list<std::string_view> choices) {
    EngineOption option = makeOption(name, OPTION_COMBO, defaultValue);
    int index = 0;
    for (std::string_view choice : choices) copyText(option.values[index++], choice);
    return option;
}

constexpr EngineOption check(std::string_view name, bool defaultValue) {
    return makeOption(name, OPTION_CHECK, defaultValue ? "true" : "false");
}

constexpr EngineOption text(std::string_view name, std::string_view defaultValue) {
    return makeOption(name, OPTION_STRING, defaultValue);
}

constexpr EngineOption button(std::string_view name) { return makeOption(name, OPTION_BUTTON, "false"); }

constexpr EngineOption listEnd() { return makeOption("", OPTION_LIST_END, ""); }

// UCI type words, indexed by OptionKind.
constexpr const char* KIND_WORDS[] = {"spin", "combo", "check", "string", "button"};

// "Threads" defaults to one thread per processor, but never to more than this.
constexpr int MOST_DEFAULT_THREADS = 7;
// Beyond this many processors splitting pays only at a greater depth.
constexpr int FEW_PROCESSORS = 4;
constexpr int SPLIT_DEPTH_FEW_PROCESSORS = 4;
constexpr int SPLIT_DEPTH_MANY_PROCESSORS = 6;

std::span<EngineOption> declaredOptions() { return {engineOptions, OPTION_COUNT}; }

void setDeclaredDefault(std::string_view name, int32_t value) {
    EngineOption* option = findOption(name);
    if (option == nullptr) return;
    writeDecimal(option->defaultValue, value);
    writeDecimal(option->currentValue, value);
}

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
            if (*choice == '\0') break;
            line += " var ";
            line += choice;
        }
    }
    return line;
}

}  // namespace

constinit OptionRegistry engineOptions = {
    check("Use Search Log", false),
    text("Search Log Filename", "SearchLog.txt"),
    text("Book File", "book.bin"),
    spin("Mobility (Middle Game)", 100, 0, 200),
    spin("Mobility (Endgame)", 100, 0, 200),
    spin("Pawn Structure (Middle Game)", 100, 0, 200),
    spin("Pawn Structure (Endgame)", 100, 0, 200),
    spin("Passed Pawns (Middle Game)", 100, 0, 200),
    spin("Passed Pawns (Endgame)", 100, 0, 200),
    spin("Space", 100, 0, 200),
    spin("Aggressiveness", 100, 0, 200),
    spin("Cowardice", 100, 0, 200),
    combo("King Safety Curve", "Quadratic", {"Quadratic", "Linear"}),
    spin("King Safety Coefficient", 40, 1, 100),
    spin("King Safety X Intercept", 0, 0, 20),
    spin("King Safety Max Slope", 30, 10, 100),
    spin("King Safety Max Value", 500, 100, 1000),
    spin("Queen Contact Check Bonus", 3, 0, 8),
    spin("Queen Check Bonus", 2, 0, 4),
    spin("Rook Check Bonus", 1, 0, 4),
    spin("Bishop Check Bonus", 1, 0, 4),
    spin("Knight Check Bonus", 1, 0, 4),
    spin("Discovered Check Bonus", 3, 0, 8),
    spin("Mate Threat Bonus", 3, 0, 8),
    spin("Check Extension (PV nodes)", 2, 0, 2),
    spin("Check Extension (non-PV nodes)", 1, 0, 2),
    spin("Single Reply Extension (PV nodes)", 2, 0, 2),
    spin("Single Reply Extension (non-PV nodes)", 2, 0, 2),
    spin("Mate Threat Extension (PV nodes)", 0, 0, 2),
    spin("Mate Threat Extension (non-PV nodes)", 0, 0, 2),
    spin("Pawn Push to 7th Extension (PV nodes)", 1, 0, 2),
    spin("Pawn Push to 7th Extension (non-PV nodes)", 1, 0, 2),
    spin("Passed Pawn Extension (PV nodes)", 1, 0, 2),
    spin("Passed Pawn Extension (non-PV nodes)", 0, 0, 2),
    spin("Pawn Endgame Extension (PV nodes)", 2, 0, 2),
    spin("Pawn Endgame Extension (non-PV nodes)", 2, 0, 2),
    spin("Full Depth Moves (PV nodes)", 14, 1, 100),
    spin("Full Depth Moves (non-PV nodes)", 3, 1, 100),
    spin("Threat Depth", 5, 0, 100),
    spin("Selective Plies", 7, 0, 10),
    check("Futility Pruning (Main Search)", true),
    check("Futility Pruning (Quiescence Search)", true),
    spin("Futility Margin 0", 50, 0, 1000),
    spin("Futility Margin 1", 100, 0, 1000),
    spin("Futility Margin 2", 200, 0, 1000),
    spin("Maximum Razoring Depth", 3, 0, 4),
    spin("Razoring Margin", 300, 150, 600),
    spin("Randomness", 0, 0, 10),
    spin("Minimum Split Depth", 4, 4, 7),
    spin("Maximum Number of Threads per Split Point", 5, 4, 8),
    spin("Threads", 1, 1, 8),
    spin("Hash", 32, 4, 4096),
    button("Clear Hash"),
    check("Ponder", true),
    check("OwnBook", true),
    spin("MultiPV", 1, 1, 500),
    check("UCI_ShowCurrLine", false),
    check("UCI_Chess960", false),
    listEnd(),
};

EngineOption* findOption(std::string_view name) {
    for (EngineOption& option : declaredOptions())
        if (name == option.name) return &option;
    return nullptr;
}

bool optionBool(std::string_view name) {
    const EngineOption* option = findOption(name);
    return option != nullptr && std::string_view(option->currentValue) == "true";
}

int32_t optionInt(std::string_view name) {
    const EngineOption* option = findOption(name);
    if (option == nullptr) return 0;
    const long value = std::strtol(option->currentValue, nullptr, 10);
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int32_t optionIntClamped(std::string_view name) {
    const EngineOption* option = findOption(name);
    if (option == nullptr) return 0;
    return std::clamp(optionInt(name), option->min, option->max);
}

std::string optionString(std::string_view name) {
    const EngineOption* option = findOption(name);
    return option == nullptr ? std::string() : std::string(option->currentValue);
}

void setOption(std::string_view name, std::string_view value) {
    EngineOption* option = findOption(name);
    if (option == nullptr) {
        sendLine("No such option: " + std::string(name));
        return;
    }
    copyText(option->currentValue, value);
}

void markPressed(std::string_view name) { setOption(name, "true"); }

bool consumeButton(std::string_view name) {
    if (!optionBool(name)) return false;
    setOption(name, "false");
    return true;
}

std::vector<std::string> optionDeclarationLines() {
    std::vector<std::string> lines;
    for (const EngineOption& option : declaredOptions()) lines.push_back(declarationLine(option));
    return lines;
}

void printOptionDeclarations() {
    for (const std::string& line : optionDeclarationLines()) sendLine(line);
}

ProcessorDefaults processorDependentDefaults(int processorCount) {
    return {std::min(processorCount, MOST_DEFAULT_THREADS),
            processorCount > FEW_PROCESSORS ? SPLIT_DEPTH_MANY_PROCESSORS : SPLIT_DEPTH_FEW_PROCESSORS};
}

void adjustOptionDefaultsFor(int processorCount) {
    const ProcessorDefaults defaults = processorDependentDefaults(processorCount);
    setDeclaredDefault("Threads", defaults.threads);
    setDeclaredDefault("Minimum Split Depth", defaults.minimumSplitDepth);
}

void adjustOptionDefaults() { adjustOptionDefaultsFor(onlineProcessorCount()); }

void setOptionCommand(TokenReader& reader) {
    if (reader.readToken() != "name" || !reader.hasMore()) return;
    // Name words are joined by one blank until "value" or the end of the line.
    std::string name = reader.readToken();
    while (reader.hasMore()) {
        const std::string word = reader.readToken();
        if (word == "value") {
            reader.skipBlanks();
            setOption(name, reader.rest());
            return;
        }
        name += ' ';
        name += word;
    }
    markPressed(name);
}
