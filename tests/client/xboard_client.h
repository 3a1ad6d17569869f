// The engine behind polyglot, started with the settings file shipped in
// dist/ and spoken to as xboard speaks to its engines: the xboard protocol
// (CECP) in its version 2. Only the engine command is changed, to the engine
// of this build, and the engine searches with one thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

class XboardClient {
public:
    // Starts polyglot in the folder.
    XboardClient(const std::string& polyglot, const std::string& folder);

    // "xboard" and "protover 2", then the feature lines up to "feature done=1".
    // False when they do not come.
    bool handshake();
    void send(const std::string& command);
    // The next line, or none when nothing came within a generous time.
    std::optional<std::string> readLine();
    // "ping <number>", then the lines that come before "pong <number>"; none
    // when the pong does not come.
    std::optional<std::vector<std::string>> ping(int number);
    // "quit"; the exit status of polyglot, -1 when it had to be killed.
    int quit();

private:
    ChildProcess process_;
};
