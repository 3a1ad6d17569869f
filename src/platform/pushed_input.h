// A byte buffer that one side fills and the reader of standard input drains:
// the Windows reader thread and the browser's glue push into one. Pushing and
// taking may happen on different threads.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>

class PushedInput {
public:
    void push(std::string_view bytes);
    // No bytes follow; the reader sees the end once it has taken the rest.
    void end();
    // Moves every byte pushed so far to `into`; false once input has ended.
    bool take(std::string& into);
    // Whether a take would give bytes or the end.
    bool arrived();
    // Blocks until a take would give bytes or the end.
    void waitUntilArrived();

private:
    std::mutex mutex;
    std::condition_variable arrival;
    std::string bytes;
    bool ended = false;
};
