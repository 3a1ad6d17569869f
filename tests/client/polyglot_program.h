// Where the polyglot adapter is installed. Debian puts it in /usr/games, which
// is not on every PATH, so that folder is searched after the PATH.
#pragma once

#include <string>

// The path of the polyglot program, or "" when it is not installed.
std::string polyglotPath();

// Why a test that needs polyglot was skipped.
constexpr const char* POLYGLOT_MISSING =
    "polyglot is not installed (apt-get install polyglot): "
    "the tests with a real client are skipped";
