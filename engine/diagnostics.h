#pragma once
// Reporting of programming mistakes: a message that says what the caller got wrong.

#include <functional>
#include <string>

namespace jt {

/// Where misuse messages go (the stage routes them to its trace log). An empty sink writes to stderr.
void setMisuseSink(std::function<void(const std::string&)> sink);
/// Whether misuse also aborts; on by default in builds without NDEBUG. Tests that provoke misuse turn it off.
void setMisuseAborts(bool aborts);
/// Reports a programming mistake: writes "error: " + message to the sink, then aborts if set to.
/// Callers go on safely afterwards (the call that was misused does nothing).
void reportMisuse(const std::string& message);

}  // namespace jt
