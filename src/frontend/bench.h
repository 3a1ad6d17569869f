// The benchmark: fifteen fixed middle-game positions searched for a minute
// each, with the usual output on standard output and a search log in
// "bench.txt". Started from the command line as "kestrow bench <hash> <threads>".
#pragma once

#include "frontend/engine_session.h"

// Runs the benchmark with the command line's hash size and thread count texts.
// Out-of-range values end the process with status 1 and a message on standard
// error; a "quit" on standard input ends the benchmark early.
void runBench(EngineSession& session, const char* hashText, const char* threadsText);
