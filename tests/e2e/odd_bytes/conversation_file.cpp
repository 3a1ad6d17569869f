/*
 * Turns a text file of conversations into records: a "== " line opens one, and "> " and "< " lines
 * add to its input or its expected answer, in file order. Each of these lines goes through
 * unescape and then gets its own newline. A line that fits nowhere throws, so the caller gets the
 * whole list or none of it.
 */
#include "conversation_file.h"

#include <fstream>
#include <stdexcept>

namespace {

// The bytes a line of the file stands for: \xHH, \r, \\ and \{N}c decoded.
std::string unescape(const std::string& text) {
    std::string bytes;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '\\') {
            bytes.push_back(text[at++]);
            continue;
        }
        // A backslash at the very end of the text gives '\0' here, which matches no escape and
        // ends in the throw.
        const char kind = at + 1 < text.size() ? text[at + 1] : '\0';
        const size_t close = kind == '{' ? text.find('}', at) : std::string::npos;
        if (kind == 'r' || kind == '\\') {
            bytes.push_back(kind == 'r' ? '\r' : '\\');
            at += 2;
        } else if (kind == 'x' && at + 4 <= text.size()) {
            bytes.push_back(static_cast<char>(std::stoi(text.substr(at + 2, 2), nullptr, 16)));
            at += 4;
        } else if (close != std::string::npos && close + 1 < text.size()) {
            // The count stands between the braces and the byte right after them: for "\{3}a" close
            // is 3, the count is "3", the byte is text[4], and "aaa" is appended.
            bytes.append(std::stoul(text.substr(at + 2, close - at - 2)), text[close + 1]);
            at = close + 2;
        } else {
            throw std::runtime_error("an escape that is none of \\xHH, \\r, \\\\ or \\{N}c in: " + text);
        }
    }
    return bytes;
}

}  // namespace

std::vector<FileConversation> readConversationFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::vector<FileConversation> conversations;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("== ", 0) == 0) {
            conversations.push_back({line.substr(3), "", ""});
        } else if ((line.rfind("> ", 0) == 0 || line.rfind("< ", 0) == 0) && !conversations.empty()) {
            std::string& into = line[0] == '>' ? conversations.back().input : conversations.back().expected;
            into += unescape(line.substr(2)) + "\n";
        } else {
            throw std::runtime_error(
                path + ": a line that is none of \"== \", \"> \", \"< \" or a comment: " + line);
        }
    }
    return conversations;
}
