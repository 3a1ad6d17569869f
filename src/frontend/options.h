// Engine options: every UCI option is one fixed-size record holding its name,
// kind, declared default, current value, bounds and allowed choices, all as
// text. Consumers read the current value by name when they need it and convert
// it themselves; values are stored as given, never checked against the bounds.
// A value longer than OPTION_VALUE_CAPACITY - 1 bytes is cut to that length;
// names are only compared, never stored, so an overlong name simply matches no
// option. The registry lives for the whole process and is changed only by the
// command loop while no search runs.
#pragma once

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

constexpr int OPTION_COUNT = 58;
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
    int32_t min;  // spin options only
    int32_t max;  // spin options only
    char values[OPTION_CHOICE_COUNT][OPTION_CHOICE_CAPACITY];  // combo choices; an empty text ends the list
};

// The options in declaration order, then one record of kind OPTION_LIST_END.
using OptionRegistry = EngineOption[OPTION_COUNT + 1];
extern OptionRegistry engineOptions;

// The option with exactly this name (byte-wise, case-sensitive), or nullptr.
EngineOption* findOption(std::string_view name);

// True only for a declared option whose current value is "true".
bool optionBool(std::string_view name);
// The current value read as a decimal integer the way strtol does (leading
// blanks, optional sign, digits up to the first non-digit; no digits give 0),
// wrapped to 32 bits. An undeclared name gives 0.
int32_t optionInt(std::string_view name);
// optionInt limited to the option's declared min..max, for consumers that
// index or divide by the value.
int32_t optionIntClamped(std::string_view name);
// The current value; an undeclared name gives the empty text.
std::string optionString(std::string_view name);

// Stores the value (cut to OPTION_VALUE_CAPACITY - 1 bytes) as the option's
// current value, or reports "No such option: <name>" when it is not declared.
void setOption(std::string_view name, std::string_view value);
// Presses a button: stores "true".
void markPressed(std::string_view name);
// True once per press: resets a pressed button to "false" and reports it.
bool consumeButton(std::string_view name);

// The "option ..." lines that "uci" prints, one per option in declaration order.
std::vector<std::string> optionDeclarationLines();
void printOptionDeclarations();

// Start-up defaults that depend on the machine.
struct ProcessorDefaults {
    int threads;
    int minimumSplitDepth;
};
ProcessorDefaults processorDependentDefaults(int processorCount);
// Sets the declared default and the current value of "Threads" and
// "Minimum Split Depth" for the given processor count.
void adjustOptionDefaultsFor(int processorCount);
// adjustOptionDefaultsFor with the processors online; run once at start-up.
void adjustOptionDefaults();

// "setoption name <words...> [value <text>]"; the reader stands after "setoption".
void setOptionCommand(TokenReader& reader);
