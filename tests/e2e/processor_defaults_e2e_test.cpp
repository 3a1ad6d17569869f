// The engine started under a smaller processor mask, as under taskset or in a
// container with a cpuset: "Threads" and "Minimum Split Depth" declare the
// defaults of the processors it may use, not of the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"
#include "platform/cpu_quota.h"
#include "platform/processors.h"
#include "processor_mask.h"

namespace {

struct MaskCase {
    size_t processors;
    const char* threads;
    const char* minimumSplitDepth;
};

// The reply to "uci" of an engine started on the first processors the test may use.
void expectDefaultsUnderMask(const MaskCase& c) {
    const std::vector<int> allowed = allowedProcessors();
    const ProcessorMaskScope mask({allowed.begin(), allowed.begin() + static_cast<long>(c.processors)});
    ASSERT_TRUE(mask.applied());
    const std::string reply = runEngine("uci\nquit\n").out;
    const std::string threads =
        std::string("option name Threads type spin default ") + c.threads + " min 1 max 8\n";
    const std::string splitDepth = std::string("option name Minimum Split Depth type spin default ") +
                                   c.minimumSplitDepth + " min 4 max 7\n";
    EXPECT_NE(reply.find(threads), std::string::npos) << c.processors << " processors:\n" << reply;
    EXPECT_NE(reply.find(splitDepth), std::string::npos) << c.processors << " processors:\n" << reply;
}

TEST(ProcessorDefaults, OneProcessorDeclaresOneThread) { expectDefaultsUnderMask({1, "1", "4"}); }

// Runs the cases the test's processors and quota allow; skipped with fewer than three.
TEST(ProcessorMask, DefaultsFollowTheProcessorsTheEngineMayUse) {
    const MaskCase cases[] = {{3, "3", "4"}, {5, "5", "6"}, {8, "7", "6"}};
    const int quota = processCpuQuota();
    bool anyRun = false;
    for (const MaskCase& c : cases) {
        if (c.processors > allowedProcessors().size() ||
            (quota != NO_CPU_QUOTA && c.processors > static_cast<size_t>(quota)))
            continue;
        expectDefaultsUnderMask(c);
        anyRun = true;
    }
    if (!anyRun) GTEST_SKIP() << "fewer than three processors: no case to run";
}

}  // namespace
