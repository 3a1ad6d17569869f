#include "platform/cpu_quota.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

// The whole number that is the whole text, if it is one above zero.
bool positiveNumber(std::string_view text, int64_t& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && number > 0;
}

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The cgroup v2 path in a /proc/self/cgroup text: its "0::<path>" line.
// Empty when there is none (a system with cgroup v1 only).
std::string_view unifiedCgroupPath(std::string_view listing) {
    constexpr std::string_view UNIFIED = "0::";
    while (!listing.empty()) {
        const size_t end = listing.find('\n');
        const std::string_view line = listing.substr(0, end);
        if (line.substr(0, UNIFIED.size()) == UNIFIED) return line.substr(UNIFIED.size());
        listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
    }
    return {};
}

int tighterQuota(int a, int b) {
    if (a == NO_CPU_QUOTA) return b;
    return b == NO_CPU_QUOTA || a < b ? a : b;
}

}  // namespace

int cpuMaxProcessors(std::string_view cpuMax) {
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' ')) cpuMax.remove_suffix(1);
    const size_t blank = cpuMax.find(' ');
    if (blank == std::string_view::npos) return NO_CPU_QUOTA;
    int64_t quota = 0;
    int64_t period = 0;
    if (!positiveNumber(cpuMax.substr(0, blank), quota) || !positiveNumber(cpuMax.substr(blank + 1), period))
        return NO_CPU_QUOTA;
    const int64_t processors = quota / period + (quota % period != 0 ? 1 : 0);
    return processors > INT_MAX ? INT_MAX : static_cast<int>(processors);
}

int cgroupProcessorLimit(std::string_view cgroupListing, const std::string& hierarchy) {
    std::string_view path = unifiedCgroupPath(cgroupListing);
    if (path.empty() || path.front() != '/') return NO_CPU_QUOTA;
    // From the process's own cgroup up to the root of the mounted hierarchy.
    // Where the hierarchy is mounted at the process's cgroup (a container
    // without a cgroup namespace), the paths below the root are missing and
    // the root's file is the container's own.
    int limit = NO_CPU_QUOTA;
    for (;;) {
        const std::string folder = hierarchy + std::string(path == "/" ? std::string_view() : path);
        limit = tighterQuota(limit, cpuMaxProcessors(fileText(folder + "/cpu.max")));
        if (path == "/") return limit;
        const size_t parentEnd = path.rfind('/');
        path = parentEnd == 0 ? std::string_view("/") : path.substr(0, parentEnd);
    }
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
int processCpuQuota() { return cgroupProcessorLimit(fileText("/proc/self/cgroup"), "/sys/fs/cgroup"); }
#else
int processCpuQuota() { return NO_CPU_QUOTA; }
#endif
