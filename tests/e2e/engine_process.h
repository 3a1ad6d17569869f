// Runs the built engine as a child process: feeds it text on standard input,
// closes it, and collects standard output, standard error and the exit status.
#pragma once

#include <string>
#include <vector>

struct EngineRun {
    std::string out;
    std::string err;
    int exitStatus = -1;  // the status passed to exit, or -1 when killed by a signal
};

// A started engine process and the parent's ends of its three pipes; pid -1
// when it could not be started.
struct SpawnedEngine {
    int pid = -1;
    int input = -1;
    int output = -1;
    int errors = -1;
};

SpawnedEngine spawnEngine(const std::vector<std::string>& arguments);
// Writes all of the text to the descriptor, retrying short and interrupted
// writes; false when the other end is gone or the descriptor is closed (-1).
bool writeAll(int descriptor, const std::string& text);
// Waits for the process to end: the status passed to exit, or -1 when killed by a signal.
int waitForExit(int pid);

EngineRun runEngine(const std::string& input, const std::vector<std::string>& arguments = {});

// The banner line the engine prints first in UCI mode.
std::string bannerLine();
