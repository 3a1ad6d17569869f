// The input while a search runs: the lines that arrive are read here and
// turned into the commands the search acts on. A search acts on "stop",
// "ponderhit" and "quit" (matched at the start of the line, so "stopnow"
// stops too), answers "isready" at once and drops every other line.
#pragma once

#include "search/search_commands.h"

// What the end of input means to a search.
enum class InputEnd { QUITS, IGNORED };

class SearchInput final : public SearchCommandSource {
public:
    explicit SearchInput(InputEnd atEnd) : endOfInput(atEnd) {}

    SearchCommand poll() override;
    SearchCommand wait() override;

private:
    InputEnd endOfInput;
};
