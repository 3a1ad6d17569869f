// Runs the built engine as a child process: feeds it text on standard input,
// closes it, and collects standard output, standard error and the exit status.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

using EngineRun = ChildRun;

// The engine's command line: the built program, then the arguments.
std::vector<std::string> engineCommand(const std::vector<std::string>& arguments = {});

EngineRun runEngine(const std::string& input, const std::vector<std::string>& arguments = {});

// The banner line the engine prints first in UCI mode.
std::string bannerLine();
