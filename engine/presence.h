#pragma once
// Whether the pupil is with the lesson. While the window is minimised or hidden, has lost the focus
// to another window, the application is in the background (phones) or its page's tab is hidden (the
// web), the lesson holds: its sounds pause where they are and its timeline does not turn. When every
// reason has gone it goes on from the same point: the time away is not counted.

#include <cstdint>
#include <functional>

namespace jt {

class Presence {
public:
    /// The sound device's pause and resume of every playback (music, narration, effects).
    struct Hooks {
        std::function<void()> pause;
        std::function<void()> resume;
    };
    explicit Presence(Hooks hooks) : hooks_(std::move(hooks)) {}

    /// Why the lesson may be away; each is set and cleared on its own.
    enum class Away : uint8_t { Minimised = 1, Unfocused = 2, Background = 4, HiddenPage = 8 };

    /// The window was minimised or hidden (true), or restored or shown again (false).
    void windowMinimised(bool v) { set(Away::Minimised, v); }
    /// The window lost (false) or gained (true) the focus.
    void windowFocused(bool v) { set(Away::Unfocused, !v); }
    /// The application went to the background (true) or came back (false).
    void appBackground(bool v) { set(Away::Background, v); }
    /// The page's tab was hidden (true) or shown again (false): the web host's entry point.
    void pageHidden(bool v) { set(Away::HiddenPage, v); }

    /// True while any reason holds: the host does not turn the stage and keeps the sound paused.
    bool paused() const { return away_ != 0; }

private:
    void set(Away reason, bool on) {
        const bool was = paused();
        away_ = on ? uint8_t(away_ | uint8_t(reason)) : uint8_t(away_ & ~uint8_t(reason));
        if (!was && paused() && hooks_.pause) hooks_.pause();
        if (was && !paused() && hooks_.resume) hooks_.resume();
    }

    Hooks hooks_;
    uint8_t away_ = 0;
};

}  // namespace jt
