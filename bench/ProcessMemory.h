#pragma once

// Resident-set figures of this process from /proc, for the benchmarks that
// report memory.

#include <fstream>
#include <string>

namespace benchmemory {

// A figure of /proc/self/status ("VmRSS", "VmHWM"), in kilobytes.
inline long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

// Starts a new peak: the kernel resets the high-water mark to the current
// set, which is returned.
inline long ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKb("VmRSS");
}

} // namespace benchmemory
