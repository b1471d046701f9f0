// Bare SDL2 floors for the pixel watcher (bench/pixel_watch): the least a program needs to answer a
// tap or a drag with a new picture, every picture made before the window shows, event-driven.
//   bare_photon tap W H SVG
//       a W x H window showing the SVG; while the mouse button is down the same picture darkened
//   bare_photon scrub W H SVG VIEW...
//       a W x H window showing the SVG with one of the VIEW pictures where a panel shows its model
//       (stage rectangle 322, 332, 435 x 435); a drag across it shows the view as far from the middle
//       one as the drag went, one view per 435 / (number of views) stage pixels
// Software renderer; every change redraws and presents the whole window.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kStageW = 1080;
constexpr SDL_Rect kModel{322, 332, 435, 435};

int fail(const char* what) {
    std::fprintf(stderr, "bare_photon: %s: %s\n", what, SDL_GetError());
    return 1;
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int w = 0, h = 0;

    bool open(int width, int height) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        w = width, h = height;
        return renderer != nullptr;
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    SDL_Texture* svg(const char* path) const {
        SDL_RWops* rw = SDL_RWFromFile(path, "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
        SDL_FreeSurface(s);
        return t;
    }
    // A picture scaled once to width x height, so that drawing it is a plain copy.
    SDL_Texture* scaled(const char* path, int width, int height) const {
        SDL_Surface* s = IMG_Load(path);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s || !out) return nullptr;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(s, nullptr, out, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, out);
        SDL_FreeSurface(s);
        SDL_FreeSurface(out);
        return t;
    }
    void show(SDL_Texture* back, SDL_Texture* over = nullptr, const SDL_Rect* at = nullptr) const {
        SDL_RenderCopy(renderer, back, nullptr, nullptr);
        if (over) SDL_RenderCopy(renderer, over, nullptr, at);
        SDL_RenderPresent(renderer);
    }
};

// The event loop: waits, hands each event to answer, which says whether to redraw.
template <class Answer, class Draw>
void run(Answer answer, Draw draw) {
    draw();
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) return;
        bool again = answer(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) again = true;
        if (again) draw();
    }
}

int tap(int w, int h, const char* svg) {
    Window win;
    if (!win.open(w, h)) return fail("window");
    SDL_Texture* up = win.svg(svg);
    SDL_Texture* down = win.svg(svg);
    if (!up || !down) return fail(svg);
    SDL_SetTextureColorMod(down, 160, 160, 160);
    // The darkened copy made once, ahead, as a texture of its own.
    SDL_Texture* pressed = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetRenderTarget(win.renderer, pressed);
    SDL_RenderCopy(win.renderer, down, nullptr, nullptr);
    SDL_SetRenderTarget(win.renderer, nullptr);
    bool held = false;
    run(
        [&](const SDL_Event& e) {
            if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) return false;
            held = e.type == SDL_MOUSEBUTTONDOWN;
            return true;
        },
        [&] { win.show(held ? pressed : up); });
    return 0;
}

int scrub(int w, int h, const char* svg, int nViews, char** viewPaths) {
    Window win;
    if (!win.open(w, h)) return fail("window");
    double s = w / kStageW;
    SDL_Rect at{int(kModel.x * s), int(kModel.y * s), int(kModel.w * s), int(kModel.h * s)};
    SDL_Texture* back = win.svg(svg);
    if (!back) return fail(svg);
    std::vector<SDL_Texture*> views;
    for (int i = 0; i < nViews; ++i) {
        views.push_back(win.scaled(viewPaths[i], at.w, at.h));
        if (!views.back()) return fail(viewPaths[i]);
    }
    int middle = nViews / 2, shown = middle, pressX = 0;
    bool held = false;
    run(
        [&](const SDL_Event& e) {
            if (e.type == SDL_MOUSEBUTTONDOWN) held = true, pressX = e.button.x;
            if (e.type == SDL_MOUSEBUTTONUP) held = false;
            if (e.type != SDL_MOUSEMOTION || !held) return false;
            int v = std::clamp(middle + (e.motion.x - pressX) * nViews / at.w, 0, nViews - 1);
            if (v == shown) return false;
            shown = v;
            return true;
        },
        [&] { win.show(back, views[size_t(shown)], &at); });
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    int w = argc > 3 ? std::atoi(argv[2]) : 0, h = argc > 3 ? std::atoi(argv[3]) : 0;
    if (w > 0 && h > 0) {
        if (mode == "tap" && argc == 5) return tap(w, h, argv[4]);
        if (mode == "scrub" && argc >= 6) return scrub(w, h, argv[4], argc - 5, argv + 5);
    }
    std::fprintf(stderr, "usage: bare_photon tap W H SVG | scrub W H SVG VIEW...\n");
    return 2;
}
