// A cursor over one command line, splitting it into blank-separated tokens.
#pragma once

#include <string>
#include <string_view>

struct TokenReader {
    explicit TokenReader(std::string_view text) : line(text) {}

    // Advances past white space (C locale: blank, \t, \n, \v, \f, \r).
    void skipBlanks();
    // The next run of non-blank characters (empty at the end of the line); the
    // blanks behind it are skipped too, so trailing blanks never form a token.
    std::string readToken();
    bool hasMore() const { return position < static_cast<int>(line.size()); }
    // Everything from the current position to the end of the line.
    std::string rest() const { return std::string(line.substr(position)); }

    std::string_view line;
    int position = 0;
};
