#include "engine/sdl/sdl_window.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "engine/sdl/sdl_app.h"
#include "engine/sdl/startup_watch.h"
#include "engine/sdl/window_icon.h"

#if defined(_WIN32)
#define JT_GLAPI __stdcall
#else
#define JT_GLAPI
#endif

namespace jt::sdl {
namespace {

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

// Drivers that open no window anyone can see.
bool videoDriverShows(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

}  // namespace

std::unique_ptr<Window> Window::open(const AppConfig& config, std::string* why) {
    std::unique_ptr<Window> w = start(why);
    if (!w || !w->show(config, why)) return nullptr;
    return w;
}

std::unique_ptr<Window> Window::start(std::string* why) {
    std::unique_ptr<Window> w(new Window);
    auto fail = [&](const std::string& reason) {
        *why = reason;
        return nullptr;
    };
    const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
    bool driverAsked = askedDriver && *askedDriver;
    startupMark("sdl init");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    startupMark("sdl started");
    if (!driverAsked && !videoDriverShows(SDL_GetCurrentVideoDriver()))
        return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return w;
}

bool Window::show(const AppConfig& config, std::string* why) {
    auto fail = [&](const std::string& reason) {
        *why = reason;
        return false;
    };
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The frame is not known yet: the window opens as if it had none and fitFrame() corrects it.
    ScreenArea usable = usableScreenArea();
    FirstWindow first = firstWindow(usable, FrameBorders{});
    if (config.windowWidth > 0 && config.windowHeight > 0) first = {config.windowWidth, config.windowHeight};
    if (config.fullscreen || first.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), first.placed ? first.x : int(SDL_WINDOWPOS_CENTERED),
                               first.placed ? first.y : int(SDL_WINDOWPOS_CENTERED), first.w, first.h, flags);
    if (!window_) return fail(SDL_GetError());
    startupMark("window made");
    fit_ = std::make_unique<FirstWindowFit>(window_, usable, first);
    // Without it the window keeps what the desktop lends it; nothing else depends on it.
    setWindowIcon(window_, nullptr);
    renderer_ = createRenderer(window_, config.renderer);
    startupMark("renderer made");
    if (!renderer_) return fail(SDL_GetError());
    return true;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

Letterbox Window::letterbox() const {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return Letterbox::fit(pw, ph);
}

void Window::pointSize(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }

void Window::fitFrame(double nowMs) {
    if (fit_ && !fit_->done()) fit_->check(nowMs);
}

void Window::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace jt::sdl
