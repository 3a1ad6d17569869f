// The manual page and the engine cannot drift apart: the page's title names
// the version the engine reports, the OPTIONS section has one tagged entry for
// every option the "uci" reply declares and for no other, and each tag gives
// the option's type, its range and, where the tag names a default, the
// declared one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine_process.h"

namespace {

// One "option name ... type ..." line of the uci reply, taken apart.
struct Declaration {
    std::string type;
    std::map<std::string, std::string> fields;  // "default", "min", "max"
    std::vector<std::string> values;            // the "var" words of a combo
};

std::vector<std::string> uciReply() {
    std::istringstream reply(runEngine("uci\n").out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(reply, line);) lines.push_back(line);
    return lines;
}

std::map<std::string, Declaration> declaredOptions() {
    std::map<std::string, Declaration> options;
    const std::string prefix = "option name ";
    for (const std::string& line : uciReply()) {
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t typeAt = line.find(" type ");
        Declaration& declaration = options[line.substr(prefix.size(), typeAt - prefix.size())];
        std::istringstream words(line.substr(typeAt + 6));
        words >> declaration.type;
        for (std::string key, value; words >> key >> value;) {
            if (key == "var")
                declaration.values.push_back(value);
            else
                declaration.fields[key] = value;
        }
    }
    return options;
}

// The text of a roff line with the escapes the page uses in tags resolved:
// the minus sign and the dash.
std::string plainText(std::string text) {
    for (const auto& [escape, plain] : {std::pair{"\\-", "-"}, std::pair{"\\(em", "-"}})
        for (size_t at; (at = text.find(escape)) != std::string::npos;)
            text.replace(at, std::string(escape).size(), plain);
    return text;
}

// The parts of an option's tag, written .BR "name" " \(em type, range, default value":
// {"spin", "4 to 4096", "default 32"}.
using TagParts = std::vector<std::string>;

TagParts tagParts(const std::string& text) {
    const std::string lead = " \" - ";
    TagParts parts;
    if (text.rfind(lead, 0) != 0 || text.back() != '"') return parts;
    std::string rest = text.substr(lead.size(), text.size() - lead.size() - 1);
    for (size_t comma; (comma = rest.find(", ")) != std::string::npos; rest.erase(0, comma + 2))
        parts.push_back(rest.substr(0, comma));
    parts.push_back(rest);
    return parts;
}

// [option name] the parts of its tag, for every tag of the OPTIONS section
// (the line after ".TP" or ".TQ").
std::multimap<std::string, TagParts> documentedOptions() {
    std::ifstream page(KESTROW_MANUAL_PAGE);
    std::multimap<std::string, TagParts> tags;
    bool inOptions = false;
    bool tagFollows = false;
    const std::string tagStart = ".BR \"";
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (inOptions && tagFollows && line.rfind(tagStart, 0) == 0) {
            const std::string text = plainText(line);
            const size_t nameEnd = text.find('"', tagStart.size());
            tags.emplace(text.substr(tagStart.size(), nameEnd - tagStart.size()),
                         tagParts(text.substr(nameEnd + 1)));
        }
        tagFollows = line == ".TP" || line == ".TQ";
    }
    return tags;
}

bool hasPart(const TagParts& parts, const std::string& part) {
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

TEST(ManualPage, TitleNamesTheEngineVersion) {
    std::string identity;
    for (const std::string& line : uciReply())
        if (line.rfind("id name ", 0) == 0) identity = line.substr(8);
    ASSERT_FALSE(identity.empty());
    std::ifstream page(KESTROW_MANUAL_PAGE);
    std::string title;
    for (std::string line; std::getline(page, line) && title.empty();)
        if (line.rfind(".TH ", 0) == 0) title = line;
    EXPECT_NE(title.find(" \"" + identity + "\" "), std::string::npos) << title;
}

TEST(ManualPage, EveryDeclaredOptionHasOneEntry) {
    const std::multimap<std::string, TagParts> documented = documentedOptions();
    const std::map<std::string, Declaration> declared = declaredOptions();
    ASSERT_FALSE(declared.empty());
    for (const auto& [name, declaration] : declared)
        EXPECT_EQ(documented.count(name), 1u) << name;
    for (const auto& [name, parts] : documented) EXPECT_EQ(declared.count(name), 1u) << name;
}

// Two defaults depend on the processor count; their tags name none.
TEST(ManualPage, EntriesGiveTheDeclaredTypeRangeAndDefault) {
    const std::multimap<std::string, TagParts> documented = documentedOptions();
    for (const auto& [name, declaration] : declaredOptions()) {
        const auto entry = documented.find(name);
        if (entry == documented.end()) continue;
        const TagParts& parts = entry->second;
        ASSERT_FALSE(parts.empty()) << name;
        EXPECT_EQ(parts[0], declaration.type) << name;
        if (declaration.type == "spin") {
            const std::string range =
                declaration.fields.at("min") + " to " + declaration.fields.at("max");
            EXPECT_TRUE(hasPart(parts, range)) << name << ": " << range;
        }
        if (!declaration.values.empty()) {
            std::string choices = declaration.values[0];
            for (size_t i = 1; i < declaration.values.size(); ++i)
                choices += " or " + declaration.values[i];
            EXPECT_TRUE(hasPart(parts, choices)) << name << ": " << choices;
        }
        for (const std::string& part : parts) {
            if (part.rfind("default ", 0) == 0) {
                EXPECT_EQ(part.substr(8), declaration.fields.at("default")) << name;
            }
        }
    }
}

}  // namespace
