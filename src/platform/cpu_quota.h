// A cgroup v2 CPU quota as a number of processors: a container or a service
// given "cpu.max" 200000 100000 may use two processors' worth of time however
// many processors its mask holds, and more threads only wait for their turn.
// The parsing and the walk through the hierarchy take their inputs as
// arguments, so that tests can give them fixture files.
#pragma once

#include <string>
#include <string_view>

constexpr int NO_CPU_QUOTA = 0;

// The processors a "cpu.max" text grants: "<quota> <period>" in microseconds
// gives quota / period rounded up; "max <period>", and a text that is not a
// quota, give NO_CPU_QUOTA.
int cpuMaxProcessors(std::string_view cpuMax);

// The tightest quota of a process's cgroup and of its ancestors (each one's
// quota holds for all below it), given the text of the process's
// /proc/self/cgroup and the folder where the cgroup v2 hierarchy is mounted.
// NO_CPU_QUOTA when none is set or the process is in no cgroup v2.
int cgroupProcessorLimit(std::string_view cgroupListing, const std::string& hierarchy);

// cgroupProcessorLimit of this process, from /proc/self/cgroup and
// /sys/fs/cgroup; NO_CPU_QUOTA on systems without cgroups.
int processCpuQuota();
