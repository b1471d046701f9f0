/*
 * Chooses where a misuse report is written, then aborts if the process-wide flag is set.
 */
#include "engine/diagnostics.h"

#include <cstdio>
#include <cstdlib>

#include "engine/stage.h"

namespace jt {
namespace {
#ifdef NDEBUG
bool g_aborts = false;
#else
bool g_aborts = true;
#endif
// Not owned: the Diagnostics given to a scope must outlive that scope.
thread_local const Diagnostics* t_atWork = nullptr;
}  // namespace

void Diagnostics::write(const std::string& line) const {
    if (sink_) sink_(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

MisuseScope::MisuseScope(const Diagnostics* at) : previous_(t_atWork), set_(at != nullptr) {
    if (set_) t_atWork = at;
}

MisuseScope::~MisuseScope() {
    // A scope opened with null leaves the outer scope's diagnostics at work.
    if (set_) t_atWork = previous_;
}

void setMisuseAborts(bool aborts) { g_aborts = aborts; }

void reportMisuse(const DisplayObject* about, const std::string& message) {
    std::string line = "error: " + message;
    const Stage* stage = about ? about->stage() : nullptr;
    if (stage) stage->diagnostics().write(line);
    else if (t_atWork) t_atWork->write(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
    // Last, so the report is written before the process ends.
    if (g_aborts) std::abort();
}

}  // namespace jt
