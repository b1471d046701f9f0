#pragma once
// The application's frame loop, one turn per call, so that a desktop runner can loop over it and
// sleep in between, and a browser can call it from its frame callback. A turn is these steps:
//   1. pump events: window events, then input, one event at a time, for everything waiting;
//   2. turn the stage when its 30 Hz tick is due (finished async work, clips, timers and tweens);
//   3. draw: record the frame after a turn, after input (a tap shows at once, between ticks: the
//      timeline still moves only at the ticks) or when art arrived, and draw it when it differs;
//   4. present what was drawn (only the rectangle redrawn, when that is all); after a press on a clip
//      that follows the pointer (a model turned view by view), and after each move of its drag, ask
//      for the art of its nearest frames;
//   5. watch start-up (the first frame with its art opens the sound device) and report (benchmarks);
//   6. prepare ahead: ask for the art of the screens one step away once the screen has settled.
// No step blocks: waiting is the runner's (waitUntilDue). A still stage (nothing plays, no tween runs,
// nothing changed on screen, no art on its way) is not turned until an event comes or it is due by
// itself (a timer's next tick).

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/presence.h"
#include "engine/random.h"
#include "engine/sdl/ahead_schedule.h"
#include "engine/sdl/end_signals.h"
#include "engine/sdl/frame_report.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_files.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sdl/startup_watch.h"
#include "engine/stage.h"

union SDL_Event;

namespace jt::sdl {

class FrameLoop {
public:
    explicit FrameLoop(AppConfig config);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// Starts SDL and, beside it on a thread of its own (in line where there are no threads), runs
    /// config.prepare, makes the stage with its services, calls populate to put the content on it and
    /// turns the stage once; then opens the window and starts rasterising the art the first screen
    /// places. False when there is no window ("jelajah-tubuh: cannot open a window: why"
    /// on stderr) or prepare or populate said false (it has said why); no window is shown then.
    bool open(const std::function<bool(Stage&)>& populate);
    /// One turn of the loop, without waiting. False once the loop is over: the stage asked to exit,
    /// the window was closed, or start-up ended with exitAfterFirstFrame.
    bool step();
    /// Milliseconds until the next turn is due when no event comes (0: due now; -1: none is, the stage
    /// is still and waits for an event).
    int msUntilDue() const;
    /// Sleeps until an event waits or the next turn is due (the desktop runner's wait).
    void waitUntilDue() const;

    Stage& stage() { return *stage_; }
    /// The window's drawing, for tests and benchmarks (once open() said true).
    const SdlRenderer& renderer() const { return *renderer_; }
    SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_->window(); }

private:
    // Workers that finish art, text or sound wake the loop with an event of its own, at most one
    // waiting at a time.
    struct Waker {
        uint32_t event = uint32_t(-1);
        std::shared_ptr<std::atomic<bool>> pending = std::make_shared<std::atomic<bool>>(false);
        std::function<void()> callback() const;
    };

    // What the first screen shows, found as the stage takes its first turn, before the window opens.
    struct FirstScreen {
        std::vector<ArtUse> art;
        std::vector<TextUse> texts;
        double turnedAt = 0;  // in nowMs() time
    };

    bool makeStage(const std::function<bool(Stage&)>& populate, FirstScreen& first);
    void pumpEvents();
    void wake();
    double now() const;  ///< ms: the config's clock, or SDL's performance counter
    void settle(bool drew, bool ticked);
    void windowEvent(const SDL_Event& event);
    void inputEvent(const SDL_Event& event);
    bool turnIfDue();
    bool draw();
    void present();
    void report(bool drew, bool ticked);
    bool watchStartup();
    void prepareAhead();
    void prepareUnderPress();
    void updateGeometry();
    static bool cannotOpen(const std::string& why);
    bool over() const { return quit_ || !stage_ || stage_->exitRequested() || EndSignals::raised(); }

    AppConfig config_;
    std::unique_ptr<EndSignals> endSignals_;
    std::unique_ptr<Window> window_;
    Waker waker_;
    std::unique_ptr<MixerAudio> mixer_;
    SilentAudio silent_;
    std::unique_ptr<ThreadedFiles> files_;
    std::unique_ptr<SeededRandom> random_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<Presence> presence_;  // minimised or unfocused: no turns, the sound paused
    std::unique_ptr<InputRouter> input_;

    Letterbox letterbox_;
    StartupWatch startup_;
    AheadSchedule ahead_;
    FrameTimes times_;
    double lastTurn_ = 0;
    double nextTick_ = 0;
    bool quit_ = false;
    bool firstFrameDue_ = false;  // the first turn was made before the window opened: draw it at once
    // The first screen's pictures, until the stage's second turn: once all of them are in, that turn
    // comes at once rather than a frame's time after the first.
    std::vector<ArtUse> firstArt_;
    bool inputArrived_ = false;   // this turn's events may have changed the picture
    bool held_ = false;           // this turn's events held a press, or a move with the pointer down
    bool still_ = false;          // nothing moves: no turn until an event comes or wakeAt_
    double wakeAt_ = kNeverDue;   // when a still stage is due by itself (a timer), in nowMs() time
    double slept_ = 0;            // the time a still stage was left to sleep towards wakeAt_
    // What the art ahead was last chosen for: while it stands and no input came, the screens one
    // step away are the same and their art is made already.
    struct AheadBasis {
        uint64_t clipTree = 0, dropped = 0, expectations = 0;
        int windowWidth = 0, windowHeight = 0;
        bool operator==(const AheadBasis&) const = default;
    };
    std::optional<AheadBasis> aheadBasis_;
    bool inputSinceAhead_ = false;
};

}  // namespace jt::sdl
