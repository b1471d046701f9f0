#pragma once
// Reporting of programming mistakes: a message that says what the caller got wrong.
//
// Each stage owns its diagnostics (its trace log). A report reaches, in this order: the stage of the
// object it is about; else the diagnostics at work on this thread (a MisuseScope: a stage opens one
// while it runs a loop turn, an input event or a frame entry, so objects it builds before they are
// attached report to it); else standard error. The only process-wide setting is whether misuse
// aborts.

#include <functional>
#include <string>

namespace jt {

class DisplayObject;

/// Where one stage's misuse reports go.
class Diagnostics {
public:
    /// An empty sink writes to standard error.
    explicit Diagnostics(std::function<void(const std::string&)> sink = {}) : sink_(std::move(sink)) {}
    /// Writes one report line.
    void write(const std::string& line) const;

private:
    std::function<void(const std::string&)> sink_;
};

/// Makes a Diagnostics the one at work on this thread for the scope's life (scopes nest; a null one
/// changes nothing).
class MisuseScope {
public:
    explicit MisuseScope(const Diagnostics* at);
    ~MisuseScope();
    MisuseScope(const MisuseScope&) = delete;
    MisuseScope& operator=(const MisuseScope&) = delete;

private:
    const Diagnostics* previous_;
    bool set_;
};

/// Whether misuse also aborts; on by default in builds without NDEBUG. Tests that provoke misuse turn it off.
void setMisuseAborts(bool aborts);
/// Reports a programming mistake about an object (null: about no object in particular): writes
/// "error: " + message where the header says, then aborts if set to. Callers go on safely afterwards
/// (the call that was misused does nothing).
void reportMisuse(const DisplayObject* about, const std::string& message);
inline void reportMisuse(const std::string& message) { reportMisuse(nullptr, message); }

}  // namespace jt
