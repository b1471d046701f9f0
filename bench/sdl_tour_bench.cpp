// The lesson in its real window, driven by mouse and key events as a pupil would drive it.
//   sdl_tour_bench tour TOURS     tours every screen (home, both menus, every sub-screen through the
//                                 drawers, back home) TOURS times; per tour prints the frames drawn, the
//                                 worst and 99th-percentile frame (from the end of the event wait to after
//                                 the present), frames over 33 ms, resident and peak memory; at the end
//                                 the worst frame entering a panel, a page and a quiz (every frame from
//                                 the tap that leads there to the next step), and the most CPU time
//                                 the main thread spent in one of those turns (worst_cpu_ms, which
//                                 other programs on a loaded machine do not stretch)
//   sdl_tour_bench scrub-tour TOURS
//                                 the same tour with every entry of every organ panel selected and its
//                                 model dragged through a whole turn; prints peak memory and the peak of
//                                 the renderer's textures
//   sdl_tour_bench homes ROUNDS   home, the sense-organ menu, Back home, ROUNDS times; prints resident
//                                 memory after the first round and after the last
//   sdl_tour_bench idle SECONDS [home|menu|page|panel|quiz|drawer]
//                                 a screen (home unless named; drawer: a panel with its drawer open) left
//                                 alone: once its narration has ended, a second's pause, then the
//                                 process's CPU over SECONDS, in percent of one core
//   sdl_tour_bench scrub SECONDS  the eye-protector panel, its model dragged left and right by the
//                                 mouse for SECONDS: the frames drawn, the model's frames shown and
//                                 the stage's turns a second, and the drawn frames' work (median,
//                                 95th percentile)
// With JT_BENCH_DUMP=DIR the bench writes what the bare programs of bench/bare_sdl need to do the same
// job: each screen entered (enter-KIND-N.txt), the looping character of a screen left alone (char.txt),
// and the screen and model views of the biggest model scrubbed (model.txt); see writeScene.
// With JT_BENCH_VERBOSE=MS the bench writes each step to stderr, and each frame that took over MS
// milliseconds, or as much of the main thread's CPU since the last (20 when MS is not a number), with
// its parts (the present's share of the window; held: not drawn, the screen before stood) and when it
// began on SDL's performance clock (CLOCK_MONOTONIC_RAW: `perf record -k CLOCK_MONOTONIC_RAW` and
// `perf report --time` find it); and for each screen entered, the worst frame of its entering.
// The window takes the largest stage-shaped size the screen allows: run it on an X server of
// 1280 x 960 for 540 x 960, of 1920 x 1920 for 1080 x 1920. Assets from JT_ASSETS_DIR or argv.

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/lesson.h"
#include "app/paths.h"
#include "bench/proc_status.h"
#include "engine/clip.h"
#include "engine/graphics.h"
#include "engine/sdl/sdl_app.h"
#include "panels/organ_panel.h"
#include "shell/main_stage.h"

namespace {

using jt::bench::statusMb;

struct Step {
    enum Kind { Tap, Back, Wait, Scrub } kind;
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

// The same walk with the drawer shut on every organ panel while its entries are scrubbed (the open
// drawer lies over the models).
#define AI_DRAWER "btnSideNavAI.btnSideNavA"
#define AI_ENTRY(b) "btnSideNavAI.navSideCont." b
const Step kScrubTour[] = {
    {Step::Tap, "pageHome.btnHomeAI", 25},
    {Step::Tap, "pageAI.btnMata", 30},
    {Step::Scrub, nullptr, 1},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Tap, AI_ENTRY("btnBMata"), 20},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Scrub, nullptr, 1},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Tap, AI_ENTRY("btnPMata"), 20},
    {Step::Tap, AI_ENTRY("btnTelingaSide"), 40},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Scrub, nullptr, 1},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Tap, AI_ENTRY("btnTelingaDalam"), 20},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Scrub, nullptr, 1},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Tap, AI_ENTRY("btnPTelinga"), 20},
    {Step::Tap, AI_ENTRY("btnHidungSide"), 40},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Scrub, nullptr, 1},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Tap, AI_ENTRY("btnPHidung"), 20},
    {Step::Tap, AI_ENTRY("btnLidahSide"), 40},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Scrub, nullptr, 1},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Tap, AI_ENTRY("btnPLidah"), 20},
    {Step::Tap, AI_ENTRY("btnKulitSide"), 40},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Scrub, nullptr, 1},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Tap, AI_ENTRY("btnPKulit"), 20},
    {Step::Tap, AI_ENTRY("btnEvalAISide"), 40},
    {Step::Tap, AI_DRAWER, 15},
    {Step::Back, nullptr, 30},
    {Step::Back, nullptr, 30},
    {Step::Tap, "pageHome.btnHomePD", 25},
    {Step::Tap, "pagePD.btnOrgan", 30},
    {Step::Scrub, nullptr, 1},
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
#undef AI_DRAWER
#undef AI_ENTRY

const Step kHome[] = {
    {Step::Tap, "pageHome.btnHomeAI", 25},
    {Step::Back, nullptr, 30},
};

// The ways to each screen left alone by `idle`.
const Step kToMenu[] = {{Step::Tap, "pageHome.btnHomeAI", 25}};
const Step kToPanel[] = {{Step::Tap, "pageHome.btnHomeAI", 25}, {Step::Tap, "pageAI.btnMata", 30}};
const Step kToDrawer[] = {
    {Step::Tap, "pageHome.btnHomeAI", 25},
    {Step::Tap, "pageAI.btnMata", 30},
    {Step::Tap, "btnSideNavAI.btnSideNavA", 30},
};
// The small circulation: the page with the shortest narration.
const Step kToPage[] = {
    {Step::Tap, "pageHome.btnHomePD", 25},
    {Step::Tap, "pagePD.btnOrgan", 30},
    {Step::Tap, "btnSideNavPD.btnSideNavA", 15},
    {Step::Tap, "btnSideNavPD.navSideCont.btnPDKecil", 20},
    {Step::Tap, "btnSideNavPD.btnSideNavA", 20},
};
const Step kToQuiz[] = {
    {Step::Tap, "pageHome.btnHomeAI", 25},
    {Step::Tap, "pageAI.btnMata", 30},
    {Step::Tap, "btnSideNavAI.btnSideNavA", 15},
    {Step::Tap, "btnSideNavAI.navSideCont.btnEvalAISide", 40},
    {Step::Tap, "btnSideNavAI.btnSideNavA", 20},
};

struct Way {
    const char* screen;
    const Step* steps;
    size_t count;
};
const Way kWays[] = {
    {"home", kToMenu, 0},
    {"menu", kToMenu, std::size(kToMenu)},
    {"page", kToPage, std::size(kToPage)},
    {"panel", kToPanel, std::size(kToPanel)},
    {"quiz", kToQuiz, std::size(kToQuiz)},
    {"drawer", kToDrawer, std::size(kToDrawer)},
};

// What a section of the main stage shows.
enum class Kind { Home, Menu, Panel, Page, Quiz };
const char* kKindNames[] = {"home", "menu", "panel", "page", "quiz"};

Kind kindOf(const std::string& label) {
    static const std::set<std::string> panels = {"AIPlMata",    "AIBMata",    "AITelingaAll", "AITelingaDalam",
                                                 "AIHidungAll", "AILidahAll", "AIKulitAll",   "PDJantung"};
    if (label == "home") return Kind::Home;
    if (label == "AI" || label == "PD") return Kind::Menu;
    if (label == "AIEval" || label == "PDEval") return Kind::Quiz;
    return panels.count(label) ? Kind::Panel : Kind::Page;
}

// The main thread's own CPU time: what a turn cost it, whatever else the machine runs.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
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

// A stage point in the mouse's points.
struct MousePoint {
    int x, y;
};
MousePoint mouseAt(const jt::sdl::FrameReport& f, jt::Point stage) {
    jt::Point w = f.letterbox.toWindow(stage);
    return {int(w.x / f.pixelsPerPoint), int(w.y / f.pixelsPerPoint)};
}

// [SECTION] what the bare programs replay

// One line per picture shown, in drawing order: "TAG PATH X Y W H ALPHA CX CY CW CH" in window
// pixels, the path relative to the assets folder, CX.. the part left visible by masks and the window.
// Objects under skip, pictures masked away and transparent ones are left out.
void writeImages(std::FILE* out, const jt::DisplayObject& o, const jt::sdl::Letterbox& lb, const char* tag,
                 const jt::DisplayObject* skip, jt::Rect clip, double alpha) {
    if (!o.visible() || &o == skip || (alpha *= o.alpha()) <= 0) return;
    if (o.mask()) {
        auto masked = clip.intersected(o.stageTransform().apply(*o.mask()));
        if (!masked) return;
        clip = *masked;
    }
    if (auto* image = dynamic_cast<const jt::Image*>(&o)) {
        auto b = image->stageBounds();
        auto seen = b ? b->intersected(clip) : std::nullopt;
        if (seen) {
            jt::Rect w = lb.toWindow(*b), c = lb.toWindow(*seen);
            std::fprintf(out, "%s %s %ld %ld %ld %ld %.3f %ld %ld %ld %ld\n", tag, image->path().c_str(),
                         std::lround(w.x), std::lround(w.y), std::lround(w.w), std::lround(w.h), alpha,
                         std::lround(c.x), std::lround(c.y), std::lround(c.w), std::lround(c.h));
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) writeImages(out, *o.childAt(i), lb, tag, skip, clip, alpha);
}

// A scene file: "window W H", then the pictures of the stage (but skip), then what `more` adds.
void writeScene(const std::string& file, jt::Stage& stage, const jt::sdl::Letterbox& lb,
                const jt::DisplayObject* skip = nullptr, const std::function<void(std::FILE*)>& more = {}) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return;
    std::fprintf(out, "window %d %d\n", lb.windowWidth, lb.windowHeight);
    writeImages(out, stage, lb, "image", skip, jt::Rect{0, 0, jt::kStageWidth, jt::kStageHeight}, 1);
    if (more) more(out);
    std::fclose(out);
}

const char* dumpDir() { return std::getenv("JT_BENCH_DUMP"); }

// The playing clip of a frame-by-frame character on screen (an instance named char...), or null.
jt::Clip* loopingCharacter(const jt::DisplayObject& o) {
    if (!o.visible()) return nullptr;
    if (auto* c = dynamic_cast<const jt::Clip*>(&o);
        c && o.name().rfind("char", 0) == 0 && c->isPlaying() && c->totalFrames() > 1)
        return const_cast<jt::Clip*>(c);
    for (size_t i = 0; i < o.childCount(); ++i)
        if (jt::Clip* c = loopingCharacter(*o.childAt(i))) return c;
    return nullptr;
}

// The character's frames as the library draws them, each placed where the character stands now.
void writeCharacter(const std::string& file, jt::Stage& stage, const jt::sdl::Letterbox& lb, const jt::Clip& ch,
                    const jt::lib::Library& library) {
    auto timeline = library.timelineOf(ch.className());
    auto at = ch.stageBounds();
    if (!timeline || !at) return;
    jt::Rect w = lb.toWindow(*at);
    writeScene(file, stage, lb, &ch, [&](std::FILE* out) {
        std::fprintf(out, "rate %d\n", 30);
        for (const jt::Layer& layer : timeline->layers)
            for (const jt::Placement& p : layer.placements)
                if (!p.art.empty())
                    std::fprintf(out, "frame %s %ld %ld %ld %ld\n", p.art.c_str(), std::lround(w.x), std::lround(w.y),
                                 std::lround(w.w), std::lround(w.h));
    });
}

// [SECTION] the driver

// Drags every entry's model of the organ panel on screen through a whole turn, one entry after the
// other (the next-part button), one pointer move a turn; notes the model views each entry showed.
struct Scrubber {
    struct View {
        std::string path;
        long x, y, w, h;
        bool operator<(const View& o) const { return std::tie(path, w, h) < std::tie(o.path, o.w, o.h); }
    };
    static constexpr int kMoves = 24;
    jt::panels::OrganPanel* panel = nullptr;
    int entry = 0, entries = 0, move = -1, wait = 0;
    int panels = 0, scrubbed = 0;  // over the whole run
    std::set<View> views;
    // The biggest entry so far: its views and the scene around it, for the bare program.
    double biggestBytes = 0;
    std::string biggestScene;

    static bool isModel(const jt::DisplayObject& o) { return o.name().rfind("_3D", 0) == 0; }
    jt::DisplayObject* shownModel() const {
        for (size_t i = 0; i < panel->childCount(); ++i)
            if (isModel(*panel->childAt(i)) && panel->childAt(i)->visible()) return panel->childAt(i);
        return nullptr;
    }
    void noteViews(const jt::DisplayObject& o, const jt::sdl::Letterbox& lb) {
        if (!o.visible()) return;
        if (auto* image = dynamic_cast<const jt::Image*>(&o))
            if (auto b = image->stageBounds()) {
                jt::Rect w = lb.toWindow(*b);
                views.insert({image->path(), std::lround(w.x), std::lround(w.y), std::lround(w.w), std::lround(w.h)});
            }
        for (size_t i = 0; i < o.childCount(); ++i) noteViews(*o.childAt(i), lb);
    }
    void endEntry(jt::Stage& stage, const jt::sdl::Letterbox& lb, const jt::DisplayObject* model) {
        double bytes = 0;
        for (const View& v : views) bytes += 4.0 * double(v.w) * double(v.h);
        if (bytes > biggestBytes && dumpDir()) {
            biggestBytes = bytes;
            std::string file = std::string(dumpDir()) + "/model.txt";
            writeScene(file, stage, lb, model, [&](std::FILE* out) {
                for (const View& v : views)
                    std::fprintf(out, "view %s %ld %ld %ld %ld\n", v.path.c_str(), v.x, v.y, v.w, v.h);
            });
        }
        views.clear();
    }

    /// Starts on the panel shown under main; false when there is none.
    bool start(jt::Clip& main) {
        panel = nullptr;
        for (size_t i = 0; i < main.childCount() && !panel; ++i)
            panel = dynamic_cast<jt::panels::OrganPanel*>(main.childAt(i));
        if (!panel) return false;
        entries = 0;
        for (size_t i = 0; i < panel->childCount(); ++i) entries += isModel(*panel->childAt(i));
        entry = 0, move = -1, wait = 0;
        panels += entries > 0;
        return entries > 0;
    }
    /// One turn's worth; false once every entry is done.
    bool frame(jt::Stage& stage, const jt::sdl::FrameReport& f) {
        if (wait > 0 && --wait > 0) return true;
        jt::DisplayObject* model = shownModel();
        auto b = model ? model->stageBounds() : std::nullopt;
        if (!b) return false;
        double y = b->y + b->h / 2, x0 = b->x + b->w * 0.02, x1 = b->x + b->w * 0.98;
        if (move >= 0) noteViews(*model, f.letterbox);
        if (move < 0) {
            MousePoint p = mouseAt(f, {x0, y});
            pushMouse(SDL_MOUSEMOTION, p.x, p.y);
            pushMouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
            move = 1;
            return true;
        }
        if (move <= kMoves) {
            MousePoint p = mouseAt(f, {x0 + (x1 - x0) * move / kMoves, y});
            pushMouse(SDL_MOUSEMOTION, p.x, p.y);
            ++move;
            return true;
        }
        MousePoint p = mouseAt(f, {x1, y});
        pushMouse(SDL_MOUSEBUTTONUP, p.x, p.y);
        endEntry(stage, f.letterbox, model);
        ++scrubbed;
        move = -1;
        if (++entry >= entries) return false;
        auto* next = panel->childByName("btnNextPart");
        auto nb = next ? next->stageBounds() : std::nullopt;
        if (!nb) return false;
        MousePoint n = mouseAt(f, nb->centre());
        pushMouse(SDL_MOUSEMOTION, n.x, n.y);
        pushMouse(SDL_MOUSEBUTTONDOWN, n.x, n.y);
        pushMouse(SDL_MOUSEBUTTONUP, n.x, n.y);
        wait = 20;
        return true;
    }
};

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
    /// Called before each step (and at the end of each round) with the section the last one led to.
    std::function<void(jt::Stage&, const jt::sdl::FrameReport&)> beforeStep = {};
    bool exitWhenDone = true;
    bool verbose = std::getenv("JT_BENCH_VERBOSE") != nullptr;
    double verboseMs = verbose && std::atof(std::getenv("JT_BENCH_VERBOSE")) > 0
                           ? std::atof(std::getenv("JT_BENCH_VERBOSE"))
                           : 20;  // frames longer are written
    std::optional<Scrubber> scrub = {};
    Scrubber* scrubbing = nullptr;
    int missed = 0;  // turns the next step's button has been looked for

    std::optional<jt::Rect> boundsOf(const char* path) const {
        std::string error;
        jt::DisplayObject* o = jt::app::resolvePath(*main, path, error);
        return o ? o->stageBounds() : std::nullopt;
    }

    void frame(jt::Stage& stage, const jt::sdl::FrameReport& f) {
        if (!f.ticked) return;
        if (releasePending) {
            pushMouse(SDL_MOUSEBUTTONUP, releaseX, releaseY);
            releasePending = false;
            return;
        }
        if (scrubbing) {
            if (!scrubbing->frame(stage, f)) scrubbing = nullptr;
            return;
        }
        if (--wait > 0) return;
        if (beforeStep) beforeStep(stage, f);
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
        if (verbose && !missed)
            std::fprintf(stderr, "step %s\n", s.path ? s.path : s.kind == Step::Scrub ? "scrub" : "back");
        if (s.kind == Step::Back) {
            pushBack();
            return;
        }
        if (s.kind == Step::Wait) return;
        if (s.kind == Step::Scrub) {
            if (!scrub) scrub.emplace();
            if (scrub->start(*main)) scrubbing = &*scrub;
            else if (verbose) std::fprintf(stderr, "  no organ panel to scrub\n");
            return;
        }
        auto b = boundsOf(s.path);
        if (!b) {
            // On a busy machine the screen the last tap leads to can take longer than the step allows:
            // wait for the button, and after a second and a half tap again the button before when it is
            // still there (the tap came before its screen took taps); past five seconds this version of
            // the lesson lacks the button.
            ++missed;
            const Step* before = next >= 2 ? &steps[next - 2] : nullptr;
            if (missed == 45 && before && before->kind == Step::Tap && boundsOf(before->path)) {
                if (verbose) std::fprintf(stderr, "  missing: %s; the tap before again\n", s.path);
                next -= 2;
            } else if (missed < 150) {
                --next;
            } else {
                if (verbose) std::fprintf(stderr, "  missing: %s\n", s.path);
                missed = 0;
            }
            wait = 1;
            return;
        }
        missed = 0;
        MousePoint p = mouseAt(f, b->centre());
        pushMouse(SDL_MOUSEMOTION, p.x, p.y);
        // A quick tap: the release comes with the press (a release a turn later can land on what the
        // press made slide in under the finger).
        pushMouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
        pushMouse(SDL_MOUSEBUTTONUP, p.x, p.y);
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

// The worst frame entering each kind of screen: every frame from a step that changed the section to
// the next step counts for the section it led to.
struct EnterStats {
    std::string labelBefore;
    double segmentWorst = 0, segmentWorstCpu = 0;
    std::string segmentStep;
    struct Worst {
        int screens = 0;
        double ms = 0, cpuMs = 0;
        std::string where;
    };
    std::map<Kind, Worst> worst;
    int dumped = 0;
    const jt::lib::Library* library = nullptr;

    void add(double ms, double cpuMs) {
        segmentWorst = std::max(segmentWorst, ms);
        segmentWorstCpu = std::max(segmentWorstCpu, cpuMs);
    }
    void stepDone(jt::Stage& stage, const jt::sdl::FrameReport& f, const jt::Clip& main) {
        std::string label = main.currentLabel();
        if (!labelBefore.empty() && label != labelBefore) {
            Kind k = kindOf(label);
            Worst& w = worst[k];
            ++w.screens;
            if (segmentWorst > w.ms) w.ms = segmentWorst, w.where = label;
            w.cpuMs = std::max(w.cpuMs, segmentWorstCpu);
            if (std::getenv("JT_BENCH_VERBOSE"))
                std::fprintf(stderr, "  entered %s %s: worst %.2f ms (cpu %.2f)\n", kKindNames[int(k)], label.c_str(),
                             segmentWorst, segmentWorstCpu);
            if (dumpDir() && (k == Kind::Panel || k == Kind::Page || k == Kind::Quiz))
                writeScene(std::string(dumpDir()) + "/enter-" + kKindNames[int(k)] + "-" + std::to_string(dumped++) +
                               ".txt",
                           stage, f.letterbox);
            // The first panel's and quiz's looping character, for the bare program that animates it.
            std::string file = dumpDir() ? std::string(dumpDir()) + "/char-" + kKindNames[int(k)] + ".txt" : "";
            if ((k == Kind::Panel || k == Kind::Quiz) && !file.empty() && !std::ifstream(file))
                if (jt::Clip* ch = loopingCharacter(stage)) writeCharacter(file, stage, f.letterbox, *ch, *library);
        }
        labelBefore = label;
        segmentWorst = segmentWorstCpu = 0;
    }
    void print() const {
        for (Kind k : {Kind::Panel, Kind::Page, Kind::Quiz}) {
            auto it = worst.find(k);
            if (it == worst.end()) continue;
            std::printf("enter %s screens %d worst_ms %.2f at %s worst_cpu_ms %.2f\n", kKindNames[int(k)],
                        it->second.screens, it->second.ms, it->second.where.c_str(), it->second.cpuMs);
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 2 ? argv[1] : "";
    int n = argc > 2 ? std::atoi(argv[2]) : 0;
    if ((mode != "tour" && mode != "scrub-tour" && mode != "homes" && mode != "idle" && mode != "scrub") || n <= 0) {
        std::fprintf(stderr,
                     "usage: sdl_tour_bench tour TOURS | scrub-tour TOURS | homes ROUNDS |"
                     " idle SECONDS [home|menu|page|panel|quiz|drawer] | scrub SECONDS\n");
        return 2;
    }
    const Way* way = &kWays[0];
    if (mode == "idle" && argc > 3) {
        way = nullptr;
        for (const Way& w : kWays)
            if (std::strcmp(argv[3], w.screen) == 0) way = &w;
        if (!way) return std::fprintf(stderr, "sdl_tour_bench: no screen '%s' to leave alone\n", argv[3]), 2;
    }
    std::string assets = JT_ASSETS_DIR;
    std::string error;
    auto lesson = jt::app::loadLesson(assets, error);
    if (!lesson) return std::fprintf(stderr, "sdl_tour_bench: %s\n", error.c_str()), 1;

    Driver driver{};
    TourStats stats;
    EnterStats enter;
    enter.library = lesson->library.get();
    double firstHomeRss = 0, texturePeak = 0;
    bool artShown = false;
    if (mode == "tour") {
        driver = {kTour, std::size(kTour), n};
        driver.onRound = [&](int round) { stats.print(round); };
        driver.beforeStep = [&](jt::Stage& stage, const jt::sdl::FrameReport& f) {
            enter.stepDone(stage, f, *driver.main);
        };
        driver.onDone = [&] { enter.print(); };
    } else if (mode == "scrub-tour") {
        driver = {kScrubTour, std::size(kScrubTour), n};
        driver.onDone = [&] {
            std::printf("scrub-tour %d rss_mb %.1f hwm_mb %.1f textures_peak_mb %.1f panels %d entries %d\n", n,
                        statusMb("VmRSS:"), statusMb("VmHWM:"), texturePeak / (1 << 20),
                        driver.scrub ? driver.scrub->panels : 0, driver.scrub ? driver.scrub->scrubbed : 0);
            std::fflush(stdout);
        };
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
    } else if (mode == "scrub") {
        driver = {kToPanel, std::size(kToPanel), 1};
        driver.exitWhenDone = false;
    } else {
        driver = {way->steps, way->count, 1};
        driver.exitWhenDone = false;
    }

    // A tour counts turns between its steps; on a still screen the loop turns only when an event comes,
    // so a quiet event every frame's time keeps it going (it shows nothing and is not input). `idle`
    // stops it once the screen is to be left alone.
    SDL_TimerID keepAwake = 0;
    auto awake = [](Uint32 interval, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
        return interval;
    };
    int stillTicks = 0;
    bool idleMeasuring = false;
    const std::string screen = way->screen;

    // The scrub: a second to settle, a press on the model, then a move every turn along a sine; the
    // drawn frames and the model's frames among them counted.
    struct Scrub {
        int settle = 30;
        double start = -1;
        int turns = 0;
        std::vector<double> drawn;
        int modelFrame = 0, modelFrames = 0;  // the model's frame last drawn; drawn frames that changed it
    } scrub;
    auto scrubFrame = [&](jt::Stage& stage, const jt::sdl::FrameReport& f) {
        auto at = [&](double dx) {
            jt::Point w = f.letterbox.toWindow(jt::Point{540 + dx, 660});
            return std::pair{int(w.x / f.pixelsPerPoint), int(w.y / f.pixelsPerPoint)};
        };
        if (scrub.start < 0) {
            if (!f.ticked || --scrub.settle > 0) return;
            auto [x, y] = at(0);
            pushMouse(SDL_MOUSEMOTION, x, y);
            pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
            scrub.start = monotonicS();
            return;
        }
        if (f.drew) {
            scrub.drawn.push_back(f.workMs);
            std::string why;
            auto* model = dynamic_cast<jt::Clip*>(jt::app::resolvePath(*driver.main, "subScreen._3DPlMata", why));
            int shown = model ? int(model->currentFrame()) : 0;
            scrub.modelFrames += shown != scrub.modelFrame;
            scrub.modelFrame = shown;
        }
        if (!f.ticked) return;
        ++scrub.turns;
        double seconds = monotonicS() - scrub.start;
        auto [x, y] = at(150 * std::sin(scrub.turns / 4.0));
        if (seconds < n) {
            pushMouse(SDL_MOUSEMOTION, x, y);
            return;
        }
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
        std::vector<double> ms = scrub.drawn;
        std::sort(ms.begin(), ms.end());
        std::printf(
            "scrub seconds %.1f drawn_per_s %.1f model_frames_per_s %.1f turns_per_s %.1f work_median_ms %.2f "
            "work_p95_ms %.2f\n",
            seconds, double(ms.size()) / seconds, scrub.modelFrames / seconds, scrub.turns / seconds,
            ms.empty() ? 0 : ms[ms.size() / 2], ms.empty() ? 0 : ms[ms.size() * 95 / 100]);
        std::fflush(stdout);
        stage.requestExit();
    };

    jt::sdl::AppConfig config;
    config.assetsDir = assets;
    config.renderer = jt::sdl::RendererChoice::Software;
    config.audio = std::getenv("JT_BENCH_NO_AUDIO") == nullptr;
    config.onFirstArt = [&] { artShown = true; };
    double lastCpuMs = threadCpuMs();
    config.onFrame = [&](jt::Stage& stage, const jt::sdl::FrameReport& f) {
        // The main thread's CPU from the end of the last report to this one: the loop's own work (it
        // waits for events without using any), not this bench's.
        double turnCpu = threadCpuMs() - lastCpuMs;
        struct Mark {
            double& at;
            ~Mark() { at = threadCpuMs(); }
        } mark{lastCpuMs};
        if (!artShown) return;
        if (mode == "tour" && f.drew) stats.add(f.workMs);
        if (mode == "tour") stats.watchHold(f, monotonicS() * 1000), enter.add(f.workMs, turnCpu);
        lastTextureBytes = f.textureBytes;
        texturePeak = std::max(texturePeak, double(f.textureBytes));
        if (driver.verbose && (f.workMs > driver.verboseMs || turnCpu > driver.verboseMs))
            std::fprintf(stderr,
                         "  frame %.1f ms (cpu %.1f): events %.1f (audio %.1f), turn %.1f, draw %.1f, present %.1f "
                         "(%.0f%% of the window)%s, at %.6f s\n",
                         f.workMs, turnCpu, f.eventsMs, f.audioMs, f.turnMs, f.drawMs,
                         f.workMs - f.eventsMs - f.turnMs - f.drawMs,
                         100.0 * double(f.presentedPixels) /
                             std::max(1.0, double(f.letterbox.windowWidth) * f.letterbox.windowHeight),
                         f.held ? ", held" : "", monotonicS() - f.workMs / 1000);
        if (mode == "scrub" && driver.round > 0) {
            scrubFrame(stage, f);
            return;
        }
        if (mode != "idle" || driver.round == 0) {
            driver.frame(stage, f);
            return;
        }
        // Left alone: once the screen's narration has played to its end (at least three seconds after
        // the last step, for screens that have none; at most four minutes), the keep-awake events stop.
        // A still loop then calls no one (it sleeps until an event), so the measure runs on a thread of
        // its own and ends the process itself.
        if (idleMeasuring || !f.ticked) return;
        auto* mainStage = dynamic_cast<jt::shell::MainStage*>(driver.main);
        bool narrating = mainStage &&
                         mainStage->windowSetting().handleOf(jt::shell::Channel::Narator).position() >= 0;
        if ((++stillTicks < 90 || narrating) && stillTicks < 240 * 30) return;
        idleMeasuring = true;
        if (keepAwake) SDL_RemoveTimer(keepAwake);
        if (dumpDir())
            if (jt::Clip* ch = loopingCharacter(stage))
                writeCharacter(std::string(dumpDir()) + "/char.txt", stage, f.letterbox, *ch, *lesson->library);
        std::printf("idle-wait %s seconds %.1f narration_ended %d\n", screen.c_str(), stillTicks / 30.0,
                    narrating ? 0 : 1);
        std::thread([n, screen] {
            SDL_Delay(1000);
            double start = monotonicS(), cpu0 = cpuSeconds();
            SDL_Delay(Uint32(n * 1000));
            double seconds = monotonicS() - start, cpu = cpuSeconds() - cpu0;
            std::printf("idle%s%s seconds %.1f cpu_percent %.2f\n", screen == "home" ? "" : "-", screen == "home" ? "" : screen.c_str(),
                        seconds, 100.0 * cpu / seconds);
            std::fflush(stdout);
            std::_Exit(0);
        }).detach();
    };
    // Here, not in populate: populate runs beside SDL's start, on another thread.
    if (SDL_InitSubSystem(SDL_INIT_TIMER) == 0) keepAwake = SDL_AddTimer(33, awake, nullptr);
    return jt::sdl::runWindowed(config, [&](jt::Stage& stage) {
        driver.main = jt::app::startLesson(stage, *lesson);
        return driver.main != nullptr;
    });
}
