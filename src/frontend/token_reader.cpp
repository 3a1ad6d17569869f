/*
 * Splits a line with one forward-moving cursor; as blanks are skipped after each token too,
 * hasMore following a read means another token is there.
 */
#include "frontend/token_reader.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

void TokenReader::skipBlanks() {
    while (hasMore() && isBlank(line[position])) ++position;
}

std::string TokenReader::readToken() {
    skipBlanks();
    const int start = position;
    while (hasMore() && !isBlank(line[position])) ++position;
    std::string token(line.substr(start, position - start));
    skipBlanks();
    return token;
}
