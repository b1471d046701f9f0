#pragma once
// The desktop and phone application: a window showing the letterboxed stage, driven at 30 frames per
// second, with mouse and touch as one pointer and the Back key.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/sdl/frame_report.h"
#include "engine/stage.h"

namespace jt::sdl {

enum class RendererChoice {
    Auto,         ///< a GPU's renderer where there is one, SDL's software renderer otherwise
    Software,     ///< always SDL's software renderer
    Accelerated,  ///< always SDL's first accelerated renderer, whatever it runs on
};

struct AppConfig {
    std::string assetsDir = "assets";  ///< art, fonts, sounds and data are read relative to it
    std::string title = "Jelajah Tubuh";
    int windowWidth = 0;      ///< window size in screen points at start; 0: the largest of the
    int windowHeight = 0;     ///< stage's proportions that fits the screen, at least 540 x 960
    bool fullscreen = false;  ///< start in desktop fullscreen (F11 toggles)
    bool audio = true;        ///< false: a silent device, no audio subsystem at all
    RendererChoice renderer = RendererChoice::Auto;
    uint64_t seed = 0;  ///< for the stage's random source; 0 seeds from the clock
    /// How long a frame short of art or text is held back while the one on screen stands, before
    /// frames show what they have (a slow machine must still show something).
    double holdIncompleteMs = 1000;
    /// Milliseconds on a steady clock for the loop's turns and moments; empty: SDL's performance
    /// counter. A test turns the loop by a clock of its own to check the order of work apart from the
    /// speed of the machine.
    std::function<double()> clock;
    /// Runs on a thread of its own while SDL starts (in line where there are no threads), before
    /// populate on the same thread: the work populate needs that touches neither SDL nor the stage,
    /// such as reading the app's data. False when start-up failed (it has said why): no window opens then.
    std::function<bool()> prepare;
    bool exitAfterFirstFrame = false;      ///< stop right after the first frame showing all its art is presented
                                           ///< (5 s after the first frame when none does)
    std::function<void()> onFirstPresent;  ///< called once, right after the first frame is presented
    std::function<void()> onFirstArt;      ///< called once, right after the first frame showing all its art
                                           ///< and text is presented
    std::function<void(Stage&, const FrameReport&)> onFrame;  ///< after every frame recorded (benchmarks)
};

/// The desktop runner: opens the window (see FrameLoop), makes the stage with SDL audio (silent when there is no device), threaded file
/// reads, a stderr trace log and a clock-seeded random source, calls populate to put the content on
/// it, then turns the loop and sleeps until the next turn is due, until the stage asks to exit or the window is closed. populate runs
/// beside SDL's start, on the thread of prepare, and must not call SDL itself (the stage's services
/// may be used); it returns false when start-up failed (it has said why): no window opens then.
/// Returns 0 after a normal end, 1 when there is no display, start-up failed or populate said false.
/// Without a display SDL would fall back to a driver that shows nothing (offscreen, dummy): that is
/// refused with "cannot open a window" unless SDL_VIDEODRIVER names the driver.
int runWindowed(const AppConfig& config, const std::function<bool(Stage&)>& populate);

}  // namespace jt::sdl
