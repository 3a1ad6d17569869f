/*
 * Checks how TokenReader cuts a line into words at white space, when it reports that more follow,
 * and what it leaves as the unread rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/token_reader.h"

namespace {

std::vector<std::string> allTokens(const std::string& line) {
    TokenReader reader(line);
    // The first read does not ask hasMore(), so a blank line still yields one entry, the empty
    // string.
    std::vector<std::string> tokens{reader.readToken()};
    while (reader.hasMore()) tokens.push_back(reader.readToken());
    return tokens;
}

TEST(TokenReader, SplitsOnEveryKindOfWhiteSpace) {
    EXPECT_EQ(allTokens("go  wtime\t100\r\n"), (std::vector<std::string>{"go", "wtime", "100"}));
    EXPECT_EQ(allTokens("\v\fa b"), (std::vector<std::string>{"a", "b"}));
}

TEST(TokenReader, TrailingBlanksNeverFormAToken) {
    TokenReader reader("word   ");
    EXPECT_EQ(reader.readToken(), "word");
    EXPECT_FALSE(reader.hasMore());
}

TEST(TokenReader, EmptyAndBlankLinesGiveOneEmptyToken) {
    EXPECT_EQ(allTokens(""), std::vector<std::string>{""});
    EXPECT_EQ(allTokens("   "), std::vector<std::string>{""});
}

TEST(TokenReader, RestKeepsInnerAndTrailingBlanks) {
    TokenReader reader("value  a  b ");
    // Skips "value"; the blanks behind it must not show up in rest().
    reader.readToken();
    EXPECT_EQ(reader.rest(), "a  b ");
}

}  // namespace
