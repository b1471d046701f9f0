#include "engine/sdl/sdl_app.h"

#include <SDL.h>


#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/random.h"
#include "engine/render.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/memory.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_files.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"

#if defined(_WIN32)
#define JT_GLAPI __stdcall
#else
#define JT_GLAPI
#endif

namespace jt::sdl {
namespace {

void writeTrace(const std::string& line) {
#if defined(__ANDROID__)
    SDL_Log("%s", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

// Renderer choice. SDL's accelerated renderers pay off only on a real GPU: where the only OpenGL is
// Mesa's llvmpipe (or softpipe, swrast), the OpenGL renderer costs about four times the start-up time
// and eight times the memory of SDL's software renderer, and its frames are no faster. So Auto takes
// the software renderer without ever creating a GL context where Linux shows no GPU render node, and
// otherwise tries the accelerated renderer and falls back to software when OpenGL names a software
// rasteriser. SDL_RENDER_DRIVER in the environment still wins, as SDL documents.
bool linuxWithoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
#else
    return false;
#endif
}

bool runsOnSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char*(JT_GLAPI*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const char* name = reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */));
    if (!name) return false;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast") ||
           std::strstr(name, "Software Rasterizer");
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* w) {
    // Without this the window's framebuffer is itself shown through a hidden OpenGL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* createRenderer(SDL_Window* w, RendererChoice choice) {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return SDL_CreateRenderer(w, -1, 0);
    if (choice == RendererChoice::Software || (choice == RendererChoice::Auto && linuxWithoutGpu()))
        return createSoftwareRenderer(w);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (r && choice == RendererChoice::Auto && runsOnSoftwareGl(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    return r ? r : createSoftwareRenderer(w);
}

double nowMs() {
    return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

// Drivers that open no window anyone can see.
bool videoDriverShows(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

// Turns a changed screen must hold before the art of what it leads to is prepared, and how many
// pictures are prepared at most.
constexpr int kPrepareTurns = 4;
// A screen that keeps changing (an animation) has its art ahead looked at again at most this often.
constexpr int kPrepareEveryTurns = 30;
constexpr size_t kAheadLimit = 4000;

// Owns what the loop opened and closes it in reverse order, on every path out.
struct Session {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Session() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace

int runWindowed(const AppConfig& config, const std::function<bool(Stage&)>& populate) {
    keepLargeBlocksSeparate();
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Touch is read from finger events; mouse events are not made into touches or the reverse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    Session session;
    auto noWindow = [](const std::string& why) {
        std::fprintf(stderr, "jelajah-tubuh: cannot open a window: %s\n", why.c_str());
        return 1;
    };
    const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
    bool driverAsked = askedDriver && *askedDriver;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return noWindow(SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing; the program would run unseen.
    if (!driverAsked && !videoDriverShows(SDL_GetCurrentVideoDriver()))
        return noWindow("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowSize size{config.windowWidth, config.windowHeight};
    if (size.w <= 0 || size.h <= 0) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        size = startWindowSize(usable.w, usable.h);
    }
    session.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                      size.h, flags);
    if (!session.window) return noWindow(SDL_GetError());
    session.renderer = createRenderer(session.window, config.renderer);
    if (!session.renderer) return noWindow(SDL_GetError());

    // Workers that finish art or text wake the loop with an event of its own, at most one waiting.
    Uint32 wakeEvent = SDL_RegisterEvents(1);
    auto wakePending = std::make_shared<std::atomic<bool>>(false);
    auto wake = [wakeEvent, wakePending] {
        if (wakeEvent == Uint32(-1) || wakePending->exchange(true)) return;
        SDL_Event e{};
        e.type = wakeEvent;
        SDL_PushEvent(&e);
    };

    // The audio device opens after the first frame is shown: opening it costs from a few
    // milliseconds to a tenth of a second (probing for sound servers), and sounds wait for it.
    std::unique_ptr<MixerAudio> mixer;
    SilentAudio silent;
    if (config.audio) {
        MixerDef mdef{config.assetsDir, writeTrace};
        mdef.onWork = wake;
        mixer = std::make_unique<MixerAudio>(mdef);
    }
    ThreadedFiles files(config.assetsDir);
    uint64_t seed = config.seed
                        ? config.seed
                        : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    SeededRandom random(seed);
    RendererDef rdef{config.assetsDir, writeTrace};
    rdef.onWork = wake;
    SdlRenderer renderer(session.renderer, rdef);

    StageServices services;
    services.audio = mixer ? static_cast<AudioDevice*>(mixer.get()) : &silent;
    services.files = &files;
    services.trace = writeTrace;
    services.random = [&random] { return random.next(); };
    Stage stage(std::move(services));
    if (!populate(stage)) return 1;

    InputRouter input(stage);
    auto updateGeometry = [&] {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(session.renderer, &pw, &ph);
        SDL_GetWindowSize(session.window, &ww, &wh);
        Letterbox lb = Letterbox::fit(pw, ph);
        input.setGeometry(lb, ww, wh);
        return lb;
    };
    Letterbox lb = updateGeometry();

    // The loop sleeps in SDL's event wait until the next tick, an input event or finished art. A tick
    // turns the stage; a frame is recorded after a tick or when art arrives, and drawn and presented
    // only when it differs from the last (the renderer compares), so a still screen draws nothing.
    bool firstPresented = false, firstArt = false;
    double firstPresentAt = 0;
    int turnsSincePrepare = kPrepareTurns;  // the first frame prepares what follows it at once
    bool drewSincePrepare = true, aheadAsked = false;
    bool stillSincePrepare = true;  // a turn drew nothing since the last prepare: the screen settled
    double last = nowMs();
    double nextTick = last;
    bool quit = false;
    while (!quit && !stage.exitRequested()) {
        double now = nowMs();
        int timeout = nextTick > now ? int(std::ceil(nextTick - now)) : 0;
        SDL_Event ev;
        bool got = SDL_WaitEventTimeout(&ev, timeout) != 0;
        double workStart = nowMs();
        double audioMs = 0;
        while (got && !quit && !stage.exitRequested()) {
            if (ev.type == wakeEvent) {
                wakePending->store(false);
                // A decoded narration starts now, not at the next turn.
                double a = nowMs();
                if (mixer) mixer->update();
                audioMs += nowMs() - a;
            }
            if (ev.type == SDL_WINDOWEVENT) {
                switch (ev.window.event) {
                    // Pointer events after a resize map through the new geometry.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: lb = updateGeometry(); [[fallthrough]];
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED: renderer.invalidate(); break;
                    default: break;
                }
            }
            if (ev.type == SDL_RENDER_DEVICE_RESET || ev.type == SDL_RENDER_TARGETS_RESET) renderer.dropTextures();
            if (mixer && ev.type == SDL_APP_WILLENTERBACKGROUND) mixer->pauseAll();
            if (mixer && ev.type == SDL_APP_DIDENTERFOREGROUND) mixer->resumeAll();
            switch (input.handle(ev)) {
                case InputAction::Quit: quit = true; break;
                case InputAction::ToggleFullscreen: {
                    bool full = SDL_GetWindowFlags(session.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(session.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    lb = updateGeometry();
                    renderer.invalidate();
                    break;
                }
                case InputAction::SystemBack:
#if defined(__ANDROID__)
                    SDL_AndroidBackButton();
#endif
                    break;
                case InputAction::None: break;
            }
            got = SDL_PollEvent(&ev) != 0;
        }
        if (quit || stage.exitRequested()) break;

        now = nowMs();
        double eventsEnd = now;
        double turnStart = now, turnEnd = now;
        // Until the first screen shows its art, a frame of plain fills lasts only until the art of the
        // frame after it is ready (never longer than a frame): the pupil sees the art at once.
        if (firstPresented && !firstArt && aheadAsked && renderer.pendingWork() == 0) nextTick = std::min(nextTick, now);
        bool ticked = now >= nextTick;
        if (ticked) {
            // A stall (a window being dragged, a debugger) must not fire a burst of timers afterwards.
            double elapsed = std::min(now - last, 250.0);
            last = now;
            stage.turn(elapsed);
            if (stage.exitRequested()) break;
            ++turnsSincePrepare;
            nextTick += kFrameMs;
            if (nextTick <= now) nextTick = now + kFrameMs;  // fell behind: keep the pace from here
            turnEnd = nowMs();
        }
        if (!ticked && !renderer.workReady()) continue;

        lb = updateGeometry();
        renderer.beginFrame(lb);
        renderTree(stage, renderer);
        bool drew = renderer.endFrame();
        if (!drew && ticked) stillSincePrepare = true;
        double drawEnd = nowMs();
        if (drew) {
            SDL_RenderPresent(session.renderer);
            drewSincePrepare = true;
            if (!firstPresented) {
                firstPresented = true;
                firstPresentAt = nowMs();
                if (config.onFirstPresent) config.onFirstPresent();
            }
        }
        if (config.onFrame) {
            FrameReport report;
            report.workMs = nowMs() - workStart;
            report.eventsMs = eventsEnd - workStart;
            report.audioMs = audioMs;
            report.turnMs = turnEnd - turnStart;
            report.drawMs = drawEnd - turnEnd;
            report.drew = drew;
            report.complete = renderer.complete();
            report.ticked = ticked;
            report.textureBytes = renderer.textureBytes();
            report.artRasterised = renderer.stats().artRasterised;
            report.aheadQueued = renderer.stats().aheadQueued;
            report.letterbox = lb;
            int ww = 0, wh = 0;
            SDL_GetWindowSize(session.window, &ww, &wh);
            report.pixelsPerPoint = ww > 0 ? double(lb.windowWidth) / ww : 1;
            config.onFrame(stage, report);
        }
        // The first frame with all its art (a frame of plain fills before the art does not count): the
        // pupil sees the screen. A picture that takes long (or never comes) does not hold the sound back
        // beyond a moment.
        bool artShown = firstPresented && renderer.complete() && renderer.picturesShown() > 0;
        if (!firstArt && firstPresented && (artShown || nowMs() - firstPresentAt > 250)) {
            firstArt = true;
            if (artShown && config.onFirstArt) config.onFirstArt();
            if (config.exitAfterFirstFrame) break;
            std::string why;
            if (mixer && !mixer->open(&why)) writeTrace("audio: " + why + "; running without sound");
        }
        // What the screens one step away show is made ahead, after what is on screen now, once the
        // screen has changed and held for a few turns.
        bool prepareDue = turnsSincePrepare >= (stillSincePrepare ? kPrepareTurns : kPrepareEveryTurns);
        if (drewSincePrepare && prepareDue && renderer.complete()) {
            std::vector<ArtUse> ahead = collectArtAhead(stage, kAheadLimit);
            // Until the first screen's art is shown, only what the playheads reach by themselves
            // in a turn or two competes with it.
            if (!firstArt) std::erase_if(ahead, [](const ArtUse& u) { return u.distance > 2; });
            renderer.prepare(ahead);
            aheadAsked = true;
            drewSincePrepare = false;
            stillSincePrepare = false;
            turnsSincePrepare = 0;
        }
    }
    return 0;
}

}  // namespace jt::sdl
