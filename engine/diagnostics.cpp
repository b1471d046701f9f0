#include "engine/diagnostics.h"

#include <cstdio>
#include <cstdlib>

namespace jt {
namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
#ifdef NDEBUG
bool g_aborts = false;
#else
bool g_aborts = true;
#endif
}  // namespace

void setMisuseSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }
void setMisuseAborts(bool aborts) { g_aborts = aborts; }

void reportMisuse(const std::string& message) {
    std::string line = "error: " + message;
    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
    if (g_aborts) std::abort();
}

}  // namespace jt
