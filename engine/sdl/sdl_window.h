#pragma once
// The window and its renderer: SDL started, the window opened at its start size, the renderer chosen
// for the machine, all closed again in reverse order.

#include <memory>
#include <string>

#include "engine/sdl/letterbox.h"
#include "engine/sdl/window_size.h"

struct SDL_Window;
struct SDL_Renderer;

namespace jt::sdl {

struct AppConfig;

/// Owns SDL's video subsystem, the window and its renderer; closes them (and SDL) when destroyed.
class Window {
public:
    /// Starts SDL's video, opens the window the config asks for and makes its renderer. Null, with one
    /// sentence in *why, when there is no display or SDL refuses: without a display SDL would fall
    /// back to a driver that shows nothing, which is refused unless SDL_VIDEODRIVER names it.
    static std::unique_ptr<Window> open(const AppConfig& config, std::string* why);
    /// The first half of open(): SDL's video started, no window yet. Null as open() is.
    static std::unique_ptr<Window> start(std::string* why);
    /// The second half: opens the window and makes its renderer; false with one sentence in *why.
    bool show(const AppConfig& config, std::string* why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    /// The stage's letterbox in the renderer's drawable pixels now.
    Letterbox letterbox() const;
    /// The window's size in the points mouse events are given in.
    void pointSize(int* w, int* h) const;
    /// Switches desktop fullscreen on or off.
    void toggleFullscreen();
    /// Called every turn: in the first seconds, places the window again once the window manager has
    /// told the frame it draws around it, so that the frame fits the screen too.
    void fitFrame(double nowMs);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FirstWindowFit> fit_;
};

}  // namespace jt::sdl
