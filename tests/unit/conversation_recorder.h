// Keeps the lines of a conversation held in memory: those handed out as
// input and those the engine sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

class ConversationRecorder final : public ConversationObserver {
public:
    void lineRead(std::string_view line) override { read.emplace_back(line); }
    void lineSent(std::string_view line) override { sent.emplace_back(line); }

    std::vector<std::string> read;
    std::vector<std::string> sent;
};
