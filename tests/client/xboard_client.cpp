/*
 * Drives one polyglot process by sending command lines and reading its replies in order. All
 * reading goes through readLine(), so handshake() and ping() both consume the stream: the first
 * drops the lines it passes over, while the second hands them back once its pong arrives.
 */
#include "xboard_client.h"

#include <chrono>

namespace {

// Far more than a move at the time controls the tests use, on a busy machine.
constexpr std::chrono::seconds REPLY_TIME(60);

std::vector<std::string> polyglotArguments(const std::string& polyglot) {
    return {polyglot, POLYGLOT_SETTINGS, "-ec", KESTROW_BINARY, "-uci", "Threads=1"};
}

}  // namespace

XboardClient::XboardClient(const std::string& polyglot, const std::string& folder)
    : process_(polyglotArguments(polyglot), folder, ChildProcess::ErrorStream::WithOutput) {}

bool XboardClient::handshake() {
    send("xboard");
    send("protover 2");
    while (const std::optional<std::string> line = readLine())
        if (*line == "feature done=1") return true;
    return false;
}

void XboardClient::send(const std::string& command) { process_.send(command + "\n"); }

std::optional<std::string> XboardClient::readLine() {
    // Each call sets a fresh deadline, so a loop over this method is bounded per line, not in
    // total.
    std::optional<std::string> line = process_.readLine(ChildProcess::Clock::now() + REPLY_TIME);
    if (line && !line->empty() && line->back() == '\r') line->pop_back();
    return line;
}

std::optional<std::vector<std::string>> XboardClient::ping(int number) {
    const std::string pong = "pong " + std::to_string(number);
    send("ping " + std::to_string(number));
    std::vector<std::string> before;
    while (const std::optional<std::string> line = readLine()) {
        // A pong with another number does not match and is kept as an ordinary line.
        if (*line == pong) return before;
        before.push_back(*line);
    }
    return std::nullopt;
}

int XboardClient::quit() {
    send("quit");
    return process_.finish(REPLY_TIME);
}
