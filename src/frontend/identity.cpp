/*
 * Builds the engine's display name from its version or, when that is empty, from a build date laid
 * out as the compiler's __DATE__. The date is cut at fixed columns into month, day and year.
 */
#include "frontend/identity.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* ENGINE_NAME = "Talvik ";
constexpr std::string_view MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1-based month of a build date's first three letters, 0 when none matches.
int monthNumber(std::string_view buildDate) {
    for (int month = 0; month < 12; ++month)
        if (buildDate.substr(0, 3) == MONTH_NAMES[month]) return month + 1;
    return 0;
}

// The decimal number starting at the fifth character (a leading blank skipped).
int dayNumber(std::string_view buildDate) {
    // substr throws when it starts past the end, so a short date gives 0 instead.
    if (buildDate.size() < 5) return 0;
    const std::string dayText(buildDate.substr(4, 2));
    return std::atoi(dayText.c_str());
}

int yearNumber(std::string_view buildDate) {
    if (buildDate.size() < 11) return 0;
    const std::string yearText(buildDate.substr(7, 4));
    return std::atoi(yearText.c_str());
}

}  // namespace

std::string identityFor(std::string_view version, std::string_view buildDate) {
    if (!version.empty()) return ENGINE_NAME + std::string(version);
    char digits[16];
    // "Mar  5 2010" gives 10, 3 and 5, hence "100305". The remainders keep each part to two
    // digits.
    std::snprintf(digits, sizeof digits, "%02d%02d%02d", yearNumber(buildDate) % 100, monthNumber(buildDate),
                  dayNumber(buildDate) % 100);
    return ENGINE_NAME + std::string(digits);
}

std::string identityString() { return identityFor(ENGINE_VERSION, __DATE__); }
