#include "engine/sdl/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/clip.h"
#include "engine/render.h"
#include "engine/sdl/memory.h"

namespace jt::sdl {
namespace {

void writeTrace(const std::string& line) {
#if defined(__ANDROID__)
    SDL_Log("%s", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

double nowMs() { return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

// Input the stage answers at once, which may change the picture before the next tick.
bool changesThePicture(uint32_t type) {
    switch (type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_KEYDOWN:
        case SDL_QUIT: return true;
        default: return false;
    }
}

// A stall (a window being dragged, a debugger) must not fire a burst of timers afterwards.
constexpr double kLongestTurnMs = 250;
// How often a still loop wakes without an event.
constexpr int kStillLookMs = 250;
// The pictures of a held clip's other frames made at once, nearest first: four views either side of a
// model's (it has 16 or 17).
constexpr size_t kHeldViews = 8;

// What the first screen places: the pictures the first turns reach by themselves (the stage's first
// frame and the one after it), which a frame would ask for only once it shows them.
std::vector<ArtUse> firstScreenArt(const Stage& stage) {
    std::vector<ArtUse> art = collectArtAhead(stage, AheadSchedule::kLimit);
    std::erase_if(art, [](const ArtUse& u) { return u.distance > 1; });
    return art;
}

// Runs a job beside the caller, on a thread of its own (in line where there are no threads).
class Beside {
public:
    explicit Beside(const std::function<bool()>& job) {
        if (!job) return;
        if (!kWorkerThreads) {
            ok_ = job();
            return;
        }
        thread_ = std::thread([this, job] {
            ok_ = job();
            SDL_TLSCleanup();
        });
    }
    ~Beside() { wait(); }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    /// Waits for the job; its answer (true when there was none).
    bool wait() {
        if (thread_.joinable()) thread_.join();
        return ok_;
    }

private:
    std::thread thread_;
    bool ok_ = true;
};

}  // namespace

std::function<void()> FrameLoop::Waker::callback() const {
    return [event = event, pending = pending] {
        if (event == uint32_t(-1) || pending->exchange(true)) return;
        SDL_Event e{};
        e.type = event;
        // Before SDL's events have started (work finished during start-up) the wake is lost, not the
        // waker: the loop turns at its ticks then, and the next wake is pushed.
        if (SDL_PushEvent(&e) != 1) pending->store(false);
    };
}

FrameLoop::FrameLoop(AppConfig config)
    : config_(std::move(config)), startup_(config_.onFirstPresent, config_.onFirstArt) {}

FrameLoop::~FrameLoop() = default;

// [SECTION] opening

bool FrameLoop::open(const std::function<bool(Stage&)>& populate) {
    keepLargeBlocksSeparate();
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Touch is read from finger events; mouse events are not made into touches or the reverse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::string why;
    endSignals_ = std::make_unique<EndSignals>();  // before SDL starts, which would take the signals
    waker_.event = SDL_RegisterEvents(1);           // a number only: SDL need not have started
    nowMs();  // starts SDL's clock on this thread, before the stage's thread reads it
    // SDL's start is the longest step before a window: the app's data is read, and the stage made,
    // populated and turned once, beside it. The stage's clock starts with that turn, so the home (its
    // next frame) is due a frame's time later, about when its art is made in the window's sizes.
    // Where there are no threads, nothing goes beside: the stage is made after SDL's start, so that
    // its clock starts as near the first frame as it can.
    FirstScreen first;
    const bool stageBeside = kWorkerThreads;
    Beside prepared([&] {
        return (!config_.prepare || config_.prepare()) && (!stageBeside || makeStage(populate, first));
    });
    window_ = Window::start(&why);
    if (!prepared.wait()) return false;  // it has said why
    if (!window_) return cannotOpen(why);
    if (!stageBeside && !makeStage(populate, first)) return false;
    ahead_.turned();
    if (!window_->show(config_, &why)) return cannotOpen(why);
    RendererDef rdef{config_.assetsDir, writeTrace};
    rdef.onWork = waker_.callback();
    rdef.holdIncompleteMs = config_.holdIncompleteMs;
    renderer_ = std::make_unique<SdlRenderer>(window_->renderer(), rdef);
    renderer_->prepareFirst(first.art, first.texts, window_->letterbox());
    firstArt_ = std::move(first.art);
    // Coming back, the time away is not the stage's: on phones the loop itself was held meanwhile.
    presence_ = std::make_unique<Presence>(Presence::Hooks{.pause = [this] { stage_->audio().pauseAll(); },
                                                           .resume =
                                                               [this] {
                                                                   stage_->audio().resumeAll();
                                                                   lastTurn_ = now();
                                                               }});
    input_ = std::make_unique<InputRouter>(*stage_, presence_.get());
    updateGeometry();
    lastTurn_ = first.turnedAt;
    nextTick_ = first.turnedAt + kFrameMs;
    firstFrameDue_ = true;
    return true;
}

// On the thread beside SDL's start: nothing here may need SDL to have started. The sound device
// opens only once start-up is over, the workers' wake is an event number taken before.
bool FrameLoop::makeStage(const std::function<bool(Stage&)>& populate, FirstScreen& first) {
    // The audio device opens once start-up is over: opening it costs from a few milliseconds to a
    // tenth of a second (probing for sound servers), and sounds wait for it.
    if (config_.audio) {
        MixerDef mdef{config_.assetsDir, writeTrace};
        mdef.onWork = waker_.callback();
        mixer_ = std::make_unique<MixerAudio>(mdef);
    }
    // A finished read wakes a still loop, which delivers it at its next turn.
    files_ = std::make_unique<ThreadedFiles>(config_.assetsDir, writeTrace, WorkQueueDef{1, waker_.callback()});
    uint64_t seed = config_.seed ? config_.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    random_ = std::make_unique<SeededRandom>(seed);
    StageServices services;
    services.audio = mixer_ ? static_cast<AudioDevice*>(mixer_.get()) : &silent_;
    services.files = files_.get();
    services.trace = writeTrace;
    services.random = [r = random_.get()] { return r->next(); };
    stage_ = std::make_unique<Stage>(std::move(services));
    startupMark("populate");
    // Before the window: a start that fails shows none.
    if (!populate(*stage_)) return false;
    startupMark("populated");
    // What the first screen shows (the next turn's pictures and texts), queued on the workers as soon
    // as the renderer exists, before the first frame.
    first.art = firstScreenArt(*stage_);
    first.texts = collectTextsAhead(*stage_, 1);
    // The stage enters its first frame now, and its clock starts: the window shows that frame as soon
    // as it is open, and the next tick comes a frame's time after this turn.
    first.turnedAt = now();
    if (!stage_->exitRequested()) stage_->turn(0);
    startupMark("stage turned");
    return true;
}

double FrameLoop::now() const { return config_.clock ? config_.clock() : nowMs(); }

bool FrameLoop::cannotOpen(const std::string& why) {
    std::fprintf(stderr, "jelajah-tubuh: cannot open a window: %s\n", why.c_str());
    return false;
}

void FrameLoop::updateGeometry() {
    letterbox_ = window_->letterbox();
    int w = 0, h = 0;
    window_->pointSize(&w, &h);
    input_->setGeometry(letterbox_, w, h);
}

// [SECTION] one turn

bool FrameLoop::step() {
    if (over()) return false;
    times_.begin(now());
    pumpEvents();
    if (over()) return false;
    window_->fitFrame(now());
    times_.eventsEnd = times_.turnEnd = now();
    // The first frame shows the turn made before the window opened, even when the next tick is due
    // by then: the next one's art is on its way, and a first frame without it would show only fills.
    bool ticked = !firstFrameDue_ && turnIfDue();
    if (over()) return false;
    // Between ticks a frame is recorded when input may have changed the picture (a tap shows at once,
    // not at the next tick) or finished art or text may show more than the last; and the first one,
    // whose turn came before the window.
    if (!ticked && !inputArrived_ && !renderer_->workReady() && !firstFrameDue_) return true;
    firstFrameDue_ = false;
    bool drew = draw();
    if (drew) present();
    // The first screen's art is in before the stage's next tick (a small window's art is made in less
    // than a frame's time): the stage turns at once, and the screen shows without waiting for its clock.
    if (!firstArt_.empty() && renderer_->madeAll(firstArt_)) {
        nextTick_ = std::min(nextTick_, now());
        firstArt_.clear();
    }
    prepareUnderPress();
    settle(drew, ticked);
    ahead_.recorded(drew, ticked, inputArrived_);
    inputSinceAhead_ = inputSinceAhead_ || inputArrived_;
    report(drew, ticked);
    if (watchStartup()) return false;
    prepareAhead();
    return true;
}

int FrameLoop::msUntilDue() const {
    // Art that waits to be copied into textures goes on at once, a band a turn.
    if (renderer_ && renderer_->uploading()) return 0;
    double t = now();
    if (still_) return std::isfinite(wakeAt_) ? int(std::ceil(std::max(0.0, wakeAt_ - t))) : -1;
    return nextTick_ > t ? int(std::ceil(nextTick_ - t)) : 0;
}

void FrameLoop::waitUntilDue() const {
    int ms = msUntilDue();
    // A still loop still looks a few times a second at what no event tells (an ending signal).
    SDL_WaitEventTimeout(nullptr, ms < 0 ? kStillLookMs : std::min(ms, kStillLookMs));
}

// Step 1: everything waiting, one event at a time; a wake from a worker starts decoded sounds at once.
void FrameLoop::pumpEvents() {
    inputArrived_ = held_ = false;
    SDL_Event ev;
    while (!over() && SDL_PollEvent(&ev)) {
        wake();
        if (ev.type == waker_.event) {
            waker_.pending->store(false);
            // A decoded narration starts now, not at the next turn.
            double a = nowMs();
            if (mixer_ && !presence_->paused()) mixer_->update();
            times_.audioMs += nowMs() - a;
        }
        windowEvent(ev);
        inputEvent(ev);
        inputArrived_ = inputArrived_ || changesThePicture(ev.type);
        held_ = held_ || ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_FINGERDOWN ||
                ((ev.type == SDL_MOUSEMOTION || ev.type == SDL_FINGERMOTION) && input_->pointerHeld());
    }
}

// A still stage turns again with the first event, whatever it is: input, a finished read, sound or
// art, a window event.
void FrameLoop::wake() {
    if (!still_) return;
    still_ = false;
    nextTick_ = now();
}

// A turn that moved nothing and drew nothing, on a stage that would not move by itself before the next
// tick, with no art on its way: the loop sleeps until an event comes or the stage is due (a timer's
// tick, the read-along's next sentence). Start-up is never still (the sound device opens at its end).
void FrameLoop::settle(bool drew, bool ticked) {
    bool quiet = ticked && !drew && startup_.over() && renderer_->pendingWork() == 0 && !renderer_->workReady();
    double due = quiet ? stage_->msUntilMoving() : 0;
    still_ = due > kFrameMs;
    wakeAt_ = still_ ? lastTurn_ + due : kNeverDue;
    slept_ = still_ && std::isfinite(due) ? due : 0;
}

// Window events: size, exposure, the render device. Minimising, focus and the background reach the
// presence through the input router.
void FrameLoop::windowEvent(const SDL_Event& ev) {
    if (ev.type == SDL_WINDOWEVENT) {
        switch (ev.window.event) {
            // Pointer events after a resize map through the new geometry.
            case SDL_WINDOWEVENT_SIZE_CHANGED: updateGeometry(); [[fallthrough]];
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: renderer_->invalidate(); break;
            default: break;
        }
    }
    if (ev.type == SDL_RENDER_DEVICE_RESET || ev.type == SDL_RENDER_TARGETS_RESET) renderer_->dropTextures();
}

// Pointer and keys to the stage, and what the loop does beyond that.
void FrameLoop::inputEvent(const SDL_Event& ev) {
    switch (input_->handle(ev)) {
        case InputAction::Quit: quit_ = true; break;
        case InputAction::ToggleFullscreen:
            window_->toggleFullscreen();
            updateGeometry();
            renderer_->invalidate();
            break;
        case InputAction::SystemBack:
#if defined(__ANDROID__)
            SDL_AndroidBackButton();
#endif
            break;
        case InputAction::None: break;
    }
}

// Step 2: the stage turns at 30 Hz, timers and tweens by the time elapsed since the last turn.
bool FrameLoop::turnIfDue() {
    double t = times_.eventsEnd;
    if (still_ && t < wakeAt_) return false;
    wake();
    if (t < nextTick_) return false;
    // The time slept towards a due timer is the stage's; only a stall beyond it is cut.
    double elapsed = std::min(t - lastTurn_, kLongestTurnMs + slept_);
    slept_ = 0;
    lastTurn_ = t;
    // Away, the clock goes on but the stage holds: nothing jumps when the pupil comes back.
    if (!presence_->paused()) stage_->turn(elapsed);
    if (!startup_.over()) startupMark("stage turned");
    if (stage_->exitRequested()) return true;
    ahead_.turned();
    firstArt_.clear();
    nextTick_ += kFrameMs;
    if (nextTick_ <= t) nextTick_ = t + kFrameMs;  // fell behind: keep the pace from here
    times_.turnEnd = now();
    return true;
}

// Step 3: a frame is drawn only when it differs from the last (the renderer compares).
bool FrameLoop::draw() {
    updateGeometry();
    renderer_->beginFrame(letterbox_);
    renderTree(*stage_, *renderer_);
    bool drew = renderer_->endFrame();
    if (!startup_.over() && startupTimesOn())
        startupMark(std::string("frame recorded") + (drew ? ", drawn" : "") + (renderer_->complete() ? ", whole" : ""));
    times_.drawEnd = now();
    return drew;
}

// Step 4: a frame redrawn only in part sends only that part to the screen. The software renderer's
// present sends the whole window (8 MB at 1080 x 1920) for a button's pressed look.
void FrameLoop::present() {
    SDL_Renderer* r = window_->renderer();
    SDL_Rect damage;
    if (renderer_->lastDamage(&damage) && SDL_RenderFlush(r) == 0 &&
        SDL_UpdateWindowSurfaceRects(window_->window(), &damage, 1) == 0) {
        times_.presentedPixels = int64_t(damage.w) * damage.h;
    } else {
        SDL_RenderPresent(r);
        times_.presentedPixels = int64_t(letterbox_.windowWidth) * letterbox_.windowHeight;
    }
    if (!startup_.over()) startupMark("frame presented");
    startup_.presented(now());
}

// Step 5: benchmarks see every frame recorded.
void FrameLoop::report(bool drew, bool ticked) {
    if (!config_.onFrame) return;
    int w = 0, h = 0;
    window_->pointSize(&w, &h);
    config_.onFrame(*stage_, makeFrameReport(times_, now(), drew, ticked, *renderer_, letterbox_, w));
}

// The first frame with all its art (a frame of plain fills before the art does not count) is the
// screen the pupil sees: the sound device opens then, or a moment after the first frame. Returns
// whether the loop is to end here (exitAfterFirstFrame).
bool FrameLoop::watchStartup() {
    bool artShown = renderer_->complete() && renderer_->picturesShown() > 0;
    StartupWatch::Moments m = startup_.settle(artShown, now());
    if (config_.exitAfterFirstFrame) return m.artShown || m.artGivenUp;
    std::string why;
    if (!m.soundDue || !mixer_) return false;
    if (!mixer_->open(&why)) writeTrace("audio: " + why + "; running without sound");
    if (presence_->paused()) mixer_->pauseAll();
    return false;
}

// Step 4, after presenting: a press that made a clip follow the pointer's moves (a model the pupil
// turns view by view), and each move of the drag, may take it to its nearest frames next: their
// pictures are made now, after the step's picture is on screen, so the drag's next steps find them
// ready rather than wait for the workers.
void FrameLoop::prepareUnderPress() {
    if (!held_) return;
    auto* clip = dynamic_cast<Clip*>(stage_->hitTest(stage_->pointer()));
    if (!clip || clip->totalFrames() < 2 || !clip->listensTo(EventType::Move)) return;
    renderer_->want(collectArtAheadOf(*clip, kHeldViews));
}

// Step 6: what the screens one step away show is made ahead, after what is on screen now.
void FrameLoop::prepareAhead() {
    if (!ahead_.due(renderer_->complete(), stage_->expectations())) return;
    // Choosing the art ahead takes milliseconds on a full screen: not while the pupil holds the
    // pointer (a drag's next step would wait for it), nor with input waiting; it stays due.
    SDL_PumpEvents();
    if (input_->pointerHeld() || SDL_HasEvents(SDL_KEYDOWN, SDL_MULTIGESTURE)) return;
    // A screen left alone that gained or lost no clip (a looping character changes only its
    // picture) leads where it led: choosing again would find that art made.
    AheadBasis basis{DisplayObject::clipTreeRevision(), renderer_->stats().texturesReset, stage_->expectations(),
                     letterbox_.windowWidth, letterbox_.windowHeight};
    if (inputSinceAhead_ || aheadBasis_ != basis) {
        std::vector<ArtUse> ahead = collectArtAhead(*stage_, AheadSchedule::kLimit);
        // Until the first screen's art is shown, only what the playheads reach by themselves in a turn
        // or two competes with it.
        if (!startup_.over()) std::erase_if(ahead, [](const ArtUse& u) { return u.distance > 2; });
        renderer_->prepare(ahead);
    }
    // Chosen in full only once start-up is over.
    aheadBasis_ = startup_.over() ? std::optional(basis) : std::nullopt;
    inputSinceAhead_ = false;
    ahead_.prepared(stage_->expectations());
}

}  // namespace jt::sdl
