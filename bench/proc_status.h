#pragma once
// The process's own figures from /proc, for the benchmarks and their bare floors alike.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace jt::bench {

/// A size field of /proc/self/status ("VmRSS:", "VmHWM:") in MB; -1 when it is not there.
inline double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n + 1) / 1024.0;
    return -1;
}

}  // namespace jt::bench
