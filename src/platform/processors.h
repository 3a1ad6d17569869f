// The processors this process may use: the count behind the processor-
// dependent option defaults, and the processors a measuring tool may pin its
// threads to. Under taskset, in a container with a cpuset or a CPU quota, or
// on a tournament machine that gives each engine its cores, that is less than
// the machine has.
#pragma once

#include <vector>

// The processors this process may run on (its affinity mask), by the
// system's numbers in increasing order; empty where the system cannot tell.
std::vector<int> allowedProcessors();

// The processors the engine may keep busy: the allowed ones, fewer under a
// CPU quota, reported as 8 when there are more than 7.
int onlineProcessorCount();
// The rule behind onlineProcessorCount, for a count the system reported.
int cappedProcessorCount(long online);
