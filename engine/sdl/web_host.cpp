// The browser's runner: the same frame loop as the desktop, one turn per frame callback of the page
// (requestAnimationFrame), never blocking. The page (web/loader.js) has written the assets the home
// screen needs into the program's file system before main() runs, and calls the functions below.
#if defined(__EMSCRIPTEN__)

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/clip.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/web_host.h"
#include "engine/sdl/web_work.h"

namespace jt::sdl {
namespace {

FrameLoop* gLoop = nullptr;  // lives as long as the page
std::string gSection;

// The frames the program drew and presented and the stage's turns, and the work of the latest drawn
// frames, for the page's figures (tests/web/figures.mjs).
struct FrameCounts {
    static constexpr uint32_t kKept = 4096;
    uint32_t drawn = 0;
    uint32_t turns = 0;
    std::array<double, kKept> workMs{};
} gFrames;

// Off-frame work (art, text, file reads, sound decoding) runs after the turn, in what is left of a
// frame at 60 Hz, so a frame never waits for it.
constexpr double kWorkSliceMs = 8;

void end() {
    emscripten_cancel_main_loop();
    FrameLoop* loop = gLoop;
    gLoop = nullptr;
    delete loop;  // closes the sound device and the window
    EM_ASM({
        if (Module.onLessonEnd) Module.onLessonEnd();
    });
}

void frame() {
    if (!gLoop) return;
    if (!gLoop->step()) {
        end();
        return;
    }
    runWorkSlices(kWorkSliceMs);
}

}  // namespace

Stage* webStage() { return gLoop ? &gLoop->stage() : nullptr; }

int runWindowed(const AppConfig& desktop, const std::function<bool(Stage&)>& populate) {
    // The window is the page's canvas, which the page sizes to fill the browser's window; the stage
    // is letterboxed inside it as in any window.
    AppConfig config = desktop;
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    config.windowWidth = std::max(int(w), 1);
    config.windowHeight = std::max(int(h), 1);
    config.fullscreen = false;
    config.onFirstArt = [first = desktop.onFirstArt] {
        if (first) first();
        EM_ASM({
            if (Module.onHomeArt) Module.onHomeArt();
        });
    };
    config.onFrame = [next = desktop.onFrame](Stage& stage, const FrameReport& f) {
        if (f.drew) gFrames.workMs[gFrames.drawn++ % FrameCounts::kKept] = f.workMs;
        if (f.ticked) ++gFrames.turns;
        if (next) next(stage, f);
    };
    gLoop = new FrameLoop(config);
    if (!gLoop->open(populate)) {
        delete gLoop;
        gLoop = nullptr;
        return 1;
    }
    EM_ASM({
        if (Module.onLessonStart) Module.onLessonStart();
    });
    // The browser calls frame() before each repaint; main() does not return (its locals, the lesson
    // among them, stay alive for the loop).
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

}  // namespace jt::sdl

extern "C" {

/// The main stage's current label ("" before it has one or after the end), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* jt_web_section() {
    jt::sdl::gSection.clear();
    if (!jt::sdl::gLoop) return "";
    jt::Stage& stage = jt::sdl::gLoop->stage();
    for (size_t i = 0; i < stage.childCount(); ++i)
        if (auto* c = dynamic_cast<jt::Clip*>(stage.childAt(i))) {
            jt::sdl::gSection = c->currentLabel();
            break;
        }
    return jt::sdl::gSection.c_str();
}

/// One turn now, outside the frame callback: the page calls it when the tab is hidden, as the browser
/// stops frame callbacks then, so the hidden window's event reaches the lesson and its sound pauses.
EMSCRIPTEN_KEEPALIVE void jt_web_turn() {
    if (jt::sdl::gLoop && !jt::sdl::gLoop->step()) jt::sdl::end();
}

/// Frames drawn and presented since the start.
EMSCRIPTEN_KEEPALIVE uint32_t jt_web_drawn_frames() { return jt::sdl::gFrames.drawn; }

/// The stage's turns since the start (30 a second while the lesson is not still).
EMSCRIPTEN_KEEPALIVE uint32_t jt_web_turns() { return jt::sdl::gFrames.turns; }

/// The work of drawn frame n (counted from 0), from the start of its turn to after its present, in
/// milliseconds; -1 when it is not one of the latest 4096.
EMSCRIPTEN_KEEPALIVE double jt_web_frame_work_ms(uint32_t n) {
    const auto& f = jt::sdl::gFrames;
    if (n >= f.drawn || f.drawn - n > jt::sdl::FrameCounts::kKept) return -1;
    return f.workMs[n % jt::sdl::FrameCounts::kKept];
}

/// The browser's history Back button: the same as the Back key.
EMSCRIPTEN_KEEPALIVE void jt_web_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}

}  // extern "C"

#endif
