#include "platform/cpu_quota.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(CpuQuota, CpuMaxGivesItsProcessorsRoundedUp) {
    const struct {
        const char* cpuMax;
        int processors;
    } cases[] = {
        {"max 100000\n", NO_CPU_QUOTA},
        {"max 100000", NO_CPU_QUOTA},
        {"150000 100000\n", 2},
        {"50000 100000\n", 1},
        {"100000 100000\n", 1},
        {"100001 100000\n", 2},
        {"800000 100000\n", 8},
        {"1200000 100000\n", 12},
        {"1000 1000000\n", 1},
        {"9223372036854775807 1\n", INT_MAX},
        // Texts that are not a quota set none.
        {"", NO_CPU_QUOTA},
        {"\n", NO_CPU_QUOTA},
        {"max", NO_CPU_QUOTA},
        {"150000\n", NO_CPU_QUOTA},
        {"150000 \n", NO_CPU_QUOTA},
        {" 150000 100000\n", NO_CPU_QUOTA},
        {"150000  100000\n", NO_CPU_QUOTA},
        {"150000 100000 7\n", NO_CPU_QUOTA},
        {"150000 max\n", NO_CPU_QUOTA},
        {"0 100000\n", NO_CPU_QUOTA},
        {"-50000 100000\n", NO_CPU_QUOTA},
        {"150000 0\n", NO_CPU_QUOTA},
        {"1.5 1\n", NO_CPU_QUOTA},
        {"99999999999999999999 100000\n", NO_CPU_QUOTA},
    };
    for (const auto& c : cases) EXPECT_EQ(cpuMaxProcessors(c.cpuMax), c.processors) << '"' << c.cpuMax << '"';
}

// The fixtures are two mounted hierarchies: a host's, whose root has no
// cpu.max, with slices and scopes below it, and a container's, whose root is
// the container's own cgroup with a quota of 2.5 processors.
TEST(CpuQuota, TheTightestQuotaOfTheCgroupAndItsAncestorsHolds) {
    const std::string fixtures = CGROUP_FIXTURES;
    const struct {
        const char* hierarchy;
        const char* listing;  // as /proc/self/cgroup reads
        int processors;
    } cases[] = {
        {"host", "0::/user.slice/user-1000.slice/session-3.scope\n", NO_CPU_QUOTA},
        {"host", "0::/machine.slice/game.scope\n", 4},
        {"host", "0::/tournament.slice/engine-a.scope\n", 2},
        {"host", "0::/tournament.slice\n", 8},
        {"host", "0::/\n", NO_CPU_QUOTA},
        {"host", "0::/broken.slice\n", NO_CPU_QUOTA},
        {"host", "0::/no-such.slice/gone.scope\n", NO_CPU_QUOTA},
        // Both hierarchies: only the cgroup v2 line counts.
        {"host", "4:cpu,cpuacct:/tournament.slice/engine-a.scope\n1:name=systemd:/\n0::/machine.slice", 4},
        {"host", "4:cpu,cpuacct:/tournament.slice/engine-a.scope\n1:name=systemd:/\n", NO_CPU_QUOTA},
        {"host", "", NO_CPU_QUOTA},
        {"host", "0::machine.slice\n", NO_CPU_QUOTA},
        {"container", "0::/\n", 3},
        // A container without a cgroup namespace sees its host path, but its
        // own cgroup is mounted as the root.
        {"container", "0::/system.slice/docker-0123abcd.scope\n", 3},
        {"no-such-hierarchy", "0::/machine.slice\n", NO_CPU_QUOTA},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cgroupProcessorLimit(c.listing, fixtures + "/" + c.hierarchy), c.processors)
            << c.hierarchy << ": " << c.listing;
}

}  // namespace
