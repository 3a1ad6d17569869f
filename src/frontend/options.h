// Engine options: every UCI option is one fixed-size record holding its id,
// name, kind, declared default, current value, bounds and allowed choices, all
// as text. The command loop finds an option by name for "setoption", upper and
// lower case alike (the "uci" reply keeps the declared spelling); everything
// else reads it by id, so a misspelt option cannot compile. At each "go" the
// front end converts the values once into the plain settings of the search
// and the evaluation; values are stored as given, never checked against the
// bounds, and converted within them.
// A value longer than OPTION_VALUE_CAPACITY - 1 bytes is cut to that length;
// names are only compared, never stored, so an overlong name simply matches no
// option. The command loop's session owns the options and changes them only
// while no search runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TokenReader;

using OptionKind = int32_t;
constexpr OptionKind OPTION_SPIN = 0;
constexpr OptionKind OPTION_COMBO = 1;
constexpr OptionKind OPTION_CHECK = 2;
constexpr OptionKind OPTION_STRING = 3;
constexpr OptionKind OPTION_BUTTON = 4;
// Kind of the record that ends the registry.
constexpr OptionKind OPTION_LIST_END = 5;

// One id per option, in declaration order; COUNT is the number of options.
enum class OptionId : int32_t {
    USE_SEARCH_LOG,
    SEARCH_LOG_FILENAME,
    BOOK_FILE,
    MOBILITY_MG,
    MOBILITY_EG,
    PAWN_STRUCTURE_MG,
    PAWN_STRUCTURE_EG,
    PASSED_PAWNS_MG,
    PASSED_PAWNS_EG,
    SPACE,
    AGGRESSIVENESS,
    COWARDICE,
    KING_SAFETY_CURVE,
    KING_SAFETY_COEFFICIENT,
    KING_SAFETY_X_INTERCEPT,
    KING_SAFETY_MAX_SLOPE,
    KING_SAFETY_MAX_VALUE,
    QUEEN_CONTACT_CHECK_BONUS,
    QUEEN_CHECK_BONUS,
    ROOK_CHECK_BONUS,
    BISHOP_CHECK_BONUS,
    KNIGHT_CHECK_BONUS,
    DISCOVERED_CHECK_BONUS,
    MATE_THREAT_BONUS,
    CHECK_EXTENSION_PV,
    CHECK_EXTENSION_NON_PV,
    SINGLE_REPLY_EXTENSION_PV,
    SINGLE_REPLY_EXTENSION_NON_PV,
    MATE_THREAT_EXTENSION_PV,
    MATE_THREAT_EXTENSION_NON_PV,
    PAWN_PUSH_7TH_EXTENSION_PV,
    PAWN_PUSH_7TH_EXTENSION_NON_PV,
    PASSED_PAWN_EXTENSION_PV,
    PASSED_PAWN_EXTENSION_NON_PV,
    PAWN_ENDGAME_EXTENSION_PV,
    PAWN_ENDGAME_EXTENSION_NON_PV,
    FULL_DEPTH_MOVES_PV,
    FULL_DEPTH_MOVES_NON_PV,
    THREAT_DEPTH,
    SELECTIVE_PLIES,
    FUTILITY_PRUNING_MAIN,
    FUTILITY_PRUNING_QUIESCENCE,
    FUTILITY_MARGIN_0,
    FUTILITY_MARGIN_1,
    FUTILITY_MARGIN_2,
    MAXIMUM_RAZORING_DEPTH,
    RAZORING_MARGIN,
    RANDOMNESS,
    MINIMUM_SPLIT_DEPTH,
    MAX_THREADS_PER_SPLIT,
    THREADS,
    HASH,
    CLEAR_HASH,
    PONDER,
    OWN_BOOK,
    MULTI_PV,
    UCI_SHOW_CURR_LINE,
    UCI_CHESS960,
    COUNT
};
constexpr int OPTION_COUNT = static_cast<int>(OptionId::COUNT);
// Capacities include the terminating zero byte.
constexpr int OPTION_NAME_CAPACITY = 50;
constexpr int OPTION_VALUE_CAPACITY = 300;
constexpr int OPTION_CHOICE_CAPACITY = 64;
constexpr int OPTION_CHOICE_COUNT = 8;

struct EngineOption {
    char name[OPTION_NAME_CAPACITY];
    char defaultValue[OPTION_VALUE_CAPACITY];  // printed by "uci"
    char currentValue[OPTION_VALUE_CAPACITY];  // read by the consumers
    OptionKind kind;
    int32_t min;                                               // spin options only
    int32_t max;                                               // spin options only
    char values[OPTION_CHOICE_COUNT][OPTION_CHOICE_CAPACITY];  // combo choices; an empty text ends the list
    OptionId id;                                               // its place in the registry
    bool pinned;  // "setoption" leaves the current value as it is
};

// The options in declaration order, then one record of kind OPTION_LIST_END.
using OptionRegistry = std::array<EngineOption, OPTION_COUNT + 1>;

// Every option with its current value; made with the declared defaults.
class EngineOptions {
public:
    EngineOptions();

    // The option with this name, ASCII letters compared without regard to case
    // and every other byte exactly, or nullptr.
    EngineOption* find(std::string_view name);
    const OptionRegistry& records() const { return registry; }

    // True when the option's current value is "true".
    bool flag(OptionId id) const;
    // The current value read as a decimal integer the way strtol does (leading
    // blanks, optional sign, digits up to the first non-digit; no digits give
    // 0), wrapped to 32 bits.
    int32_t integer(OptionId id) const;
    // integer limited to the option's declared min..max, for consumers that
    // index or divide by the value.
    int32_t clampedInteger(OptionId id) const;
    std::string text(OptionId id) const;

    // Stores the value (cut to OPTION_VALUE_CAPACITY - 1 bytes) as the
    // option's current value, unless the option is pinned, or reports "No such
    // option: <name>" when it is not declared.
    void set(std::string_view name, std::string_view value);
    // Stores the value (cut likewise) as the option's current value.
    void set(OptionId id, std::string_view value);
    // Stores the value and pins the option to it: a fuzz target keeps the
    // engine off the disk and within a small memory this way.
    void pin(OptionId id, std::string_view value);
    // Presses a button: stores "true".
    void press(std::string_view name);
    // True once per press: resets a pressed button to "false" and reports it.
    bool consumeButton(OptionId id);

    // Sets the declared default and the current value of "Threads" and
    // "Minimum Split Depth" for the given processor count.
    void adjustDefaultsFor(int processorCount);

private:
    EngineOption& record(OptionId id) { return registry[static_cast<int>(id)]; }
    const EngineOption& record(OptionId id) const { return registry[static_cast<int>(id)]; }
    void setDeclaredDefault(OptionId id, int32_t value);

    OptionRegistry registry;
};

// The "option ..." lines that "uci" prints, one per option in declaration order.
std::vector<std::string> optionDeclarationLines(const EngineOptions& options);
void printOptionDeclarations(const EngineOptions& options);

// Start-up defaults that depend on the machine.
struct ProcessorDefaults {
    int threads;
    int minimumSplitDepth;
};
ProcessorDefaults processorDependentDefaults(int processorCount);

// "setoption name <words...> [value <text>]"; the reader stands after "setoption".
void setOptionCommand(EngineOptions& options, TokenReader& reader);
