// Reads a file of conversations with the engine (the form is described at
// the top of conversations.txt): each one's input bytes and the lines it must
// answer, with their escapes turned into the bytes they stand for.
#pragma once

#include <string>
#include <vector>

struct FileConversation {
    std::string name;
    // The input lines, each ended by "\n".
    std::string input;
    // The lines of the answer after the banner, each ended by "\n".
    std::string expected;
};

// The file's conversations in order; throws std::runtime_error naming the
// first line it cannot read.
std::vector<FileConversation> readConversationFile(const std::string& path);
