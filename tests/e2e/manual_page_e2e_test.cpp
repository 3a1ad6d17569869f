// The manual page and the engine cannot drift apart: the page's title names
// the version the engine reports, the OPTIONS section has one tagged entry for
// every option the "uci" reply declares and for no other, and each tag gives
// the option's type, its range and, where the tag names a default, the
// declared one. The page's typed examples get the replies it shows, and the
// book is skipped for exactly the requests the page names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "book_files.h"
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

std::vector<std::string> pageLines() {
    std::ifstream page(KESTROW_MANUAL_PAGE);
    std::vector<std::string> lines;
    for (std::string line; std::getline(page, line);) lines.push_back(line);
    return lines;
}

// The text of a roff line with the escapes the page uses resolved: the minus
// sign, the dash and the zero-width guard.
std::string plainText(std::string text) {
    for (const auto& [escape, plain] : {std::pair{"\\-", "-"}, std::pair{"\\(em", "-"}, std::pair{"\\&", ""}})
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
    std::multimap<std::string, TagParts> tags;
    bool inOptions = false;
    bool tagFollows = false;
    const std::string tagStart = ".BR \"";
    for (const std::string& line : pageLines()) {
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
    std::string title;
    for (const std::string& line : pageLines())
        if (line.rfind(".TH ", 0) == 0 && title.empty()) title = line;
    EXPECT_NE(title.find(" \"" + identity + "\" "), std::string::npos) << title;
}

TEST(ManualPage, EveryDeclaredOptionHasOneEntry) {
    const std::multimap<std::string, TagParts> documented = documentedOptions();
    const std::map<std::string, Declaration> declared = declaredOptions();
    ASSERT_FALSE(declared.empty());
    for (const auto& [name, declaration] : declared) EXPECT_EQ(documented.count(name), 1u) << name;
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
            const std::string range = declaration.fields.at("min") + " to " + declaration.fields.at("max");
            EXPECT_TRUE(hasPart(parts, range)) << name << ": " << range;
        }
        if (!declaration.values.empty()) {
            std::string choices = declaration.values[0];
            for (size_t i = 1; i < declaration.values.size(); ++i) choices += " or " + declaration.values[i];
            EXPECT_TRUE(hasPart(parts, choices)) << name << ": " << choices;
        }
        for (const std::string& part : parts) {
            if (part.rfind("default ", 0) == 0) {
                EXPECT_EQ(part.substr(8), declaration.fields.at("default")) << name;
            }
        }
    }
}

// A typed example of the page: an example block (.EX to .EE) with lines in
// bold (the input) and the engine's reply lines between them.
struct TypedExample {
    std::string input;
    std::vector<std::string> reply;  // "..." stands for any lines
};

std::vector<TypedExample> typedExamples() {
    const std::string bold = "\\fB";
    const std::string roman = "\\fR";
    std::vector<TypedExample> examples;
    bool inExample = false;
    TypedExample example;
    for (const std::string& line : pageLines()) {
        if (line == ".EX") {
            inExample = true;
            example = TypedExample{};
        } else if (line == ".EE") {
            inExample = false;
            if (!example.input.empty()) examples.push_back(example);
        } else if (inExample && line.rfind(bold, 0) == 0 && line.size() >= bold.size() + roman.size() &&
                   line.compare(line.size() - roman.size(), roman.size(), roman) == 0) {
            example.input +=
                plainText(line.substr(bold.size(), line.size() - bold.size() - roman.size())) + "\n";
        } else if (inExample) {
            example.reply.push_back(plainText(line));
        }
    }
    return examples;
}

// Whether the lines match the pattern line for line, a "..." of the pattern
// standing for any number of lines.
bool linesMatch(const std::vector<std::string>& pattern, size_t p, const std::vector<std::string>& lines,
                size_t l) {
    if (p == pattern.size()) return l == lines.size();
    if (pattern[p] == "...")
        return linesMatch(pattern, p + 1, lines, l) ||
               (l < lines.size() && linesMatch(pattern, p, lines, l + 1));
    return l < lines.size() && pattern[p] == lines[l] && linesMatch(pattern, p + 1, lines, l + 1);
}

TEST(ManualPage, TypedExamplesGetTheRepliesShown) {
    const std::vector<TypedExample> examples = typedExamples();
    ASSERT_FALSE(examples.empty());
    for (const TypedExample& example : examples) {
        const EngineRun run = runEngine(example.input);
        ASSERT_EQ(run.out.rfind(bannerLine(), 0), 0u) << example.input;
        std::istringstream reply(run.out.substr(bannerLine().size()));
        std::vector<std::string> lines;
        for (std::string line; std::getline(reply, line);) lines.push_back(line);
        EXPECT_TRUE(linesMatch(example.reply, 0, lines, 0)) << example.input << "replied:\n" << run.out;
        EXPECT_EQ(run.exitStatus, 0) << example.input;
    }
}

// The words X of each "go X" in the OwnBook entry's sentence "The book is not
// consulted for go X ... .", read from the page.
std::set<std::string> requestsWithoutBook() {
    std::string entry;
    bool inEntry = false;
    for (const std::string& line : pageLines()) {
        if (line.rfind(".BR \"OwnBook\"", 0) == 0)
            inEntry = true;
        else if (line.rfind(".TP", 0) == 0 || line.rfind(".S", 0) == 0)
            inEntry = false;
        else if (inEntry)
            entry += " " + line.substr(line[0] == '.' ? line.find(' ') + 1 : 0);
    }
    std::erase(entry, '"');
    std::set<std::string> requests;
    const size_t sentence = entry.find("not consulted for ");
    if (sentence == std::string::npos) return requests;
    std::istringstream words(entry.substr(sentence, entry.find('.', sentence) - sentence));
    for (std::string word; words >> word;)
        if (word == "go" && words >> word) requests.insert(word);
    return requests;
}

TEST(ManualPage, BookIsSkippedForExactlyTheRequestsNamed) {
    constexpr uint64_t START_KEY = 0x463b96181691fc9cULL;
    const std::set<std::string> skipping = requestsWithoutBook();
    ASSERT_FALSE(skipping.empty());
    struct Request {
        std::string word;
        std::string go;
    };
    const Request requests[] = {
        {"infinite", "go infinite"},      {"ponder", "go ponder wtime 60000 btime 60000"},
        {"movetime", "go movetime 1000"}, {"depth", "go depth 5"},
        {"nodes", "go nodes 20000"},      {"wtime", "go wtime 60000 btime 60000"},
    };
    BookFiles files;
    const std::string book = files.write("book.bin", {{START_KEY, bookMove("e2e4"), 1}});
    for (const Request& request : requests) {
        const EngineRun run = runEngine("setoption name Book File value " + book + "\n" + request.go + "\n");
        const bool fromBook = run.out == bannerLine() + "bestmove e2e4\n";
        EXPECT_EQ(fromBook, skipping.count(request.word) == 0) << request.go << " replied:\n" << run.out;
    }
}

}  // namespace
