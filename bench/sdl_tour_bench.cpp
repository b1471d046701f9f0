// The lesson in its real window, driven by mouse and key events as a pupil would drive it.
//   sdl_tour_bench tour TOURS     tours every screen (home, both menus, every sub-screen through the
//                                 drawers, back home) TOURS times; per tour prints the frames drawn, the
//                                 worst and 99th-percentile frame (from the end of the event wait to after
//                                 the present), frames over 33 ms, resident and peak memory
//   sdl_tour_bench homes ROUNDS   home, the sense-organ menu, Back home, ROUNDS times; prints resident
//                                 memory after the first round and after the last
//   sdl_tour_bench idle SECONDS [drawer]
//                                 home (or a sub-screen with its drawer open), left still for a moment,
//                                 then the process's CPU over SECONDS, in percent of one core
// The window takes the largest stage-shaped size the screen allows: run it on an X server of
// 1280 x 960 for 540 x 960, of 1920 x 1920 for 1080 x 1920. Assets from JT_ASSETS_DIR or argv.

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/lesson.h"
#include "app/paths.h"
#include "engine/clip.h"
#include "engine/sdl/sdl_app.h"

namespace {

struct Step {
    enum Kind { Tap, Back, Wait } kind;
    const char* path;
    int ticks;  // turns to let pass after the step
};

// Every screen that exists: the drawers' walk of the scenario tests.
const Step kTour[] = {
    {Step::Tap, "pageHome.btnHomeAI", 25},
    {Step::Tap, "pageAI.btnMata", 30},
    {Step::Tap, "btnSideNavAI.btnSideNavA", 15},
    {Step::Tap, "btnSideNavAI.navSideCont.btnBMata", 20},
    {Step::Tap, "btnSideNavAI.navSideCont.btnPMata", 20},
    {Step::Tap, "btnSideNavAI.navSideCont.btnTelingaSide", 40},
    {Step::Tap, "btnSideNavAI.navSideCont.btnTelingaDalam", 20},
    {Step::Tap, "btnSideNavAI.navSideCont.btnPTelinga", 20},
    {Step::Tap, "btnSideNavAI.navSideCont.btnHidungSide", 40},
    {Step::Tap, "btnSideNavAI.navSideCont.btnPHidung", 20},
    {Step::Tap, "btnSideNavAI.navSideCont.btnLidahSide", 40},
    {Step::Tap, "btnSideNavAI.navSideCont.btnPLidah", 20},
    {Step::Tap, "btnSideNavAI.navSideCont.btnKulitSide", 40},
    {Step::Tap, "btnSideNavAI.navSideCont.btnPKulit", 20},
    {Step::Tap, "btnSideNavAI.navSideCont.btnEvalAISide", 40},
    {Step::Tap, "btnSideNavAI.btnSideNavA", 15},
    {Step::Back, nullptr, 30},
    {Step::Back, nullptr, 30},
    {Step::Tap, "pageHome.btnHomePD", 25},
    {Step::Tap, "pagePD.btnOrgan", 30},
    {Step::Tap, "btnSideNavPD.btnSideNavA", 15},
    {Step::Tap, "btnSideNavPD.navSideCont.btnPembuluh", 20},
    {Step::Tap, "btnSideNavPD.navSideCont.btnSistemSide", 40},
    {Step::Tap, "btnSideNavPD.navSideCont.btnPDKecil", 20},
    {Step::Tap, "btnSideNavPD.navSideCont.btnPenyakitPDSide", 40},
    {Step::Tap, "btnSideNavPD.navSideCont.btnEvalPDSide", 40},
    {Step::Tap, "btnSideNavPD.btnSideNavA", 20},
    {Step::Tap, "btnBackPD2", 30},
    {Step::Back, nullptr, 30},
};

const Step kHome[] = {
    {Step::Tap, "pageHome.btnHomeAI", 25},
    {Step::Back, nullptr, 30},
};

const Step kDrawer[] = {
    {Step::Tap, "pageHome.btnHomeAI", 25},
    {Step::Tap, "pageAI.btnMata", 30},
    {Step::Tap, "btnSideNavAI.btnSideNavA", 30},
};

double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n + 1) / 1024.0;
    return -1;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double monotonicS() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushBack() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Plays a list of steps through the window's own input, once the home screen has shown its art.
struct Driver {
    const Step* steps;
    size_t count;
    int rounds;
    jt::Clip* main = nullptr;
    bool started = false;
    size_t next = 0;
    int wait = 20;  // turns before the first step: home settles
    int round = 0;
    bool releasePending = false;
    int releaseX = 0, releaseY = 0;
    std::function<void(int round)> onRound = {};
    std::function<void()> onDone = {};
    bool exitWhenDone = true;
    bool verbose = std::getenv("JT_BENCH_VERBOSE") != nullptr;

    void frame(jt::Stage& stage, const jt::sdl::FrameReport& f) {
        if (!f.ticked) return;
        if (releasePending) {
            pushMouse(SDL_MOUSEBUTTONUP, releaseX, releaseY);
            releasePending = false;
            return;
        }
        if (--wait > 0) return;
        if (next == count) {
            ++round;
            if (onRound) onRound(round);
            if (round >= rounds) {
                if (round == rounds && onDone) onDone();
                if (exitWhenDone) stage.requestExit();
                round = rounds;
                next = count;
                return;
            }
            next = 0;
        }
        const Step& s = steps[next++];
        wait = std::max(s.ticks, 1);
        if (verbose) std::fprintf(stderr, "step %s\n", s.path ? s.path : "back");
        if (s.kind == Step::Back) {
            pushBack();
            return;
        }
        if (s.kind == Step::Wait) return;
        std::string error;
        jt::DisplayObject* o = jt::app::resolvePath(*main, s.path, error);
        auto b = o ? o->stageBounds() : std::nullopt;
        if (!b) {
            if (verbose) std::fprintf(stderr, "  missing: %s\n", error.c_str());
            wait = 1;  // a button this version of the lesson lacks
            return;
        }
        jt::Point w = f.letterbox.toWindow(b->centre());
        int x = int(w.x / f.pixelsPerPoint), y = int(w.y / f.pixelsPerPoint);
        pushMouse(SDL_MOUSEMOTION, x, y);
        // A quick tap: the release comes with the press (a release a turn later can land on what the
        // press made slide in under the finger).
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
    }
};

size_t lastTextureBytes = 0;

struct TourStats {
    std::vector<double> frames;
    int over33 = 0;
    // Screens not whole at once: the frame on screen stood (held) until the new one was whole.
    int holds = 0, heldTicks = 0, worstHeldTicks = 0;
    double heldSince = -1, worstHeldMs = 0;
    void add(double ms) {
        frames.push_back(ms);
        if (ms > 33) ++over33;
    }
    void watchHold(const jt::sdl::FrameReport& f, double nowMs) {
        if (f.held) {
            if (heldSince < 0) heldSince = nowMs, heldTicks = 0, ++holds;
            if (f.ticked) ++heldTicks;
        } else if (heldSince >= 0 && f.drew) {
            worstHeldTicks = std::max(worstHeldTicks, heldTicks + 1);
            worstHeldMs = std::max(worstHeldMs, nowMs - heldSince);
            heldSince = -1;
        }
    }
    void print(int round) {
        std::sort(frames.begin(), frames.end());
        double worst = frames.empty() ? 0 : frames.back();
        double p99 = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
        std::printf("textures_mb %.1f\n", double(lastTextureBytes) / (1 << 20));
        std::printf("tour %d frames %zu worst_ms %.2f p99_ms %.2f over33 %d rss_mb %.1f hwm_mb %.1f\n", round,
                    frames.size(), worst, p99, over33, statusMb("VmRSS:"), statusMb("VmHWM:"));
        std::printf("whole %d held_screens %d worst_frames_to_whole %d worst_held_ms %.1f\n", round, holds,
                    holds ? worstHeldTicks : 1, worstHeldMs);
        std::fflush(stdout);
        frames.clear();
        over33 = 0;
        holds = worstHeldTicks = 0;
        worstHeldMs = 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 2 ? argv[1] : "";
    int n = argc > 2 ? std::atoi(argv[2]) : 0;
    if ((mode != "tour" && mode != "homes" && mode != "idle") || n <= 0) {
        std::fprintf(stderr, "usage: sdl_tour_bench tour TOURS | homes ROUNDS | idle SECONDS [drawer]\n");
        return 2;
    }
    bool drawer = argc > 3 && std::string(argv[3]) == "drawer";
    std::string assets = JT_ASSETS_DIR;
    std::string error;
    auto lesson = jt::app::loadLesson(assets, error);
    if (!lesson) return std::fprintf(stderr, "sdl_tour_bench: %s\n", error.c_str()), 1;

    Driver driver{};
    TourStats stats;
    double firstHomeRss = 0;
    bool idleMeasuring = false, artShown = false;
    if (mode == "tour") {
        driver = {kTour, std::size(kTour), n};
        driver.onRound = [&](int round) { stats.print(round); };
    } else if (mode == "homes") {
        driver = {kHome, std::size(kHome), n};
        driver.onRound = [&](int round) {
            if (round == 1) firstHomeRss = statusMb("VmRSS:");
        };
        driver.onDone = [&] {
            double last = statusMb("VmRSS:");
            std::printf("homes %d rss_after_first_mb %.1f rss_after_last_mb %.1f growth_mb %.2f hwm_mb %.1f\n", n,
                        firstHomeRss, last, last - firstHomeRss, statusMb("VmHWM:"));
        };
    } else {
        driver = drawer ? Driver{kDrawer, std::size(kDrawer), 1} : Driver{kDrawer, 0, 1};
        driver.exitWhenDone = false;
    }

    jt::sdl::AppConfig config;
    config.assetsDir = assets;
    config.renderer = jt::sdl::RendererChoice::Software;
    config.audio = std::getenv("JT_BENCH_NO_AUDIO") == nullptr;
    config.onFirstArt = [&] { artShown = true; };
    config.onFrame = [&](jt::Stage& stage, const jt::sdl::FrameReport& f) {
        if (!artShown) return;
        if (mode == "tour" && f.drew) stats.add(f.workMs);
        if (mode == "tour") stats.watchHold(f, monotonicS() * 1000);
        lastTextureBytes = f.textureBytes;
        if (driver.verbose && f.workMs > 20)
            std::fprintf(stderr, "  frame %.1f ms: events %.1f (audio %.1f), turn %.1f, draw %.1f\n", f.workMs,
                         f.eventsMs, f.audioMs, f.turnMs, f.drawMs);
        if (mode != "idle" || driver.round == 0) {
            driver.frame(stage, f);
            return;
        }
        // Still: measure from a second after the last step for the seconds asked. A still loop calls
        // no one (it sleeps until an event), so the measure runs on a thread of its own and ends the
        // process itself.
        if (idleMeasuring) return;
        idleMeasuring = true;
        std::thread([n, drawer] {
            SDL_Delay(1000);
            double start = monotonicS(), cpu0 = cpuSeconds();
            SDL_Delay(Uint32(n * 1000));
            double seconds = monotonicS() - start, cpu = cpuSeconds() - cpu0;
            std::printf("idle%s seconds %.1f cpu_percent %.2f\n", drawer ? "-drawer" : "", seconds,
                        100.0 * cpu / seconds);
            std::fflush(stdout);
            std::_Exit(0);
        }).detach();
    };
    // A tour counts turns between its steps; on a still screen the loop turns only when an event comes,
    // so a quiet event every frame's time keeps it going (it shows nothing and is not input).
    SDL_TimerID keepAwake = 0;
    auto awake = [](Uint32 interval, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
        return interval;
    };
    return jt::sdl::runWindowed(config, [&](jt::Stage& stage) {
        if (mode != "idle" && SDL_InitSubSystem(SDL_INIT_TIMER) == 0) keepAwake = SDL_AddTimer(33, awake, nullptr);
        (void)keepAwake;
        driver.main = jt::app::startLesson(stage, *lesson);
        return driver.main != nullptr;
    });
}
