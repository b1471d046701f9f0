// A bare SDL2 program, without the engine, to compare ours with.
//   bare_sdl first-frame           opens a 540 x 960 window with SDL's software renderer, presents one
//                                  frame and exits; prints the time since JT_T0_NS (set by spawn_timer)
//   bare_sdl frames ART_DIR FONT   draws 40 textures of 300 x 300 and 5 text textures into a 1080 x 1920
//                                  software target, 600 times; prints median and p99 per frame
//   bare_sdl first-svg SVG [W H]   opens a W x H window (540 x 960), rasterises the SVG at that size,
//                                  shows it and exits; prints the time since JT_T0_NS
//   bare_sdl idle SECONDS [W H [MUSIC]]
//                                  an event-driven W x H window (540 x 960) left still, playing MUSIC
//                                  looping (streamed; JT_BARE_MUSIC_WHOLE=1: decoded whole); prints its
//                                  CPU in percent of a core
//   bare_sdl present-frames W H SVG  a W x H window showing the SVG full size and 30 quads of it,
//                                  redrawn and presented 300 times; prints worst and p99 per frame
//   bare_sdl animate SECONDS ASSETS SCENE [MUSIC]
//                                  the scene's pictures drawn once, then its character frames played in
//                                  place at its rate: each frame two copies (what lies under the
//                                  character, kept as one texture, and the frame) and a present;
//                                  prints the CPU over SECONDS after a second's pause
//   bare_sdl enter ASSETS SCENE...  every scene's pictures rasterised and uploaded first (and drawn
//                                  once); then each scene drawn whole and presented 20 times; prints
//                                  the heaviest scene's median frame, and the worst frame
//   bare_sdl hold ASSETS SCENE [MUSIC]
//                                  the scene's pictures and model views held as textures, every view
//                                  shown once in turn over the scene, MUSIC playing; prints peak memory
// A scene is what bench/sdl_tour_bench writes with JT_BENCH_DUMP: "window W H", then one picture a line,
// "TAG PATH X Y W H [ALPHA CX CY CW CH]" in window pixels (TAG image, frame or view), "rate FPS".

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_art.h"
#include "bench/proc_status.h"

namespace {

using jt::bench::statusMb;

using bench::monotonicMs;

double sinceT0Ms() {
    const char* t0 = std::getenv("JT_T0_NS");
    return t0 ? monotonicMs() - double(std::strtoull(t0, nullptr, 10)) / 1e6 : -1;
}

int firstFrame() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("first-frame-ms %.3f\n", sinceT0Ms());
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

int frames(const std::string& artDir, const std::string& font) {
    bench::makeArt(artDir, 40);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    TTF_Init();
    std::vector<SDL_Texture*> art;
    for (int i = 0; i < 40; ++i) {
        SDL_RWops* rw = SDL_RWFromFile((artDir + "/" + bench::artName(i)).c_str(), "rb");
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 300, 300);
        SDL_RWclose(rw);
        if (!s) return std::fprintf(stderr, "bare_sdl: %s\n", IMG_GetError()), 1;
        art.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_SetTextureBlendMode(art.back(), SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    TTF_Font* f = TTF_OpenFont(font.c_str(), 48);
    if (!f) return std::fprintf(stderr, "bare_sdl: %s\n", TTF_GetError()), 1;
    std::vector<SDL_Texture*> text;
    std::vector<SDL_Rect> textAt;
    for (int k = 0; k < 5; ++k) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, bench::kBenchText, SDL_Color{40, 40, 40, 255}, 900);
        text.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_SetTextureBlendMode(text.back(), SDL_BLENDMODE_BLEND);
        textAt.push_back({90, 100 + k * 350, s->w, s->h});
        SDL_FreeSurface(s);
    }
    std::vector<double> times;
    for (int frame = 0; frame < 610; ++frame) {
        double t = monotonicMs();
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
        SDL_Rect clip{0, 0, 1080, 1920};
        SDL_RenderSetClipRect(r, &clip);
        for (int i = 0; i < 40; ++i) {
            SDL_Rect dst{(i % 5) * 195, (i / 5) * 230, 300, 300};
            SDL_SetTextureAlphaMod(art[size_t(i)], 255);
            SDL_RenderCopy(r, art[size_t(i)], nullptr, &dst);
        }
        for (size_t k = 0; k < text.size(); ++k) {
            SDL_SetTextureAlphaMod(text[k], 255);
            SDL_RenderCopy(r, text[k], nullptr, &textAt[k]);
        }
        SDL_RenderFlush(r);
        if (frame >= 10) times.push_back(monotonicMs() - t);
    }
    bench::printFrameStats(std::move(times));
    return 0;
}

SDL_Renderer* openWindow(int w, int h, SDL_Window** win) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    *win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    return *win ? SDL_CreateRenderer(*win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
}

SDL_Texture* svgTexture(SDL_Renderer* r, const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

int firstSvg(const std::string& svg, int width, int height) {
    SDL_Window* w = nullptr;
    SDL_Renderer* r = openWindow(width, height, &w);
    SDL_Texture* t = r ? svgTexture(r, svg, width, height) : nullptr;
    if (!t) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    std::printf("first-frame-ms %.3f\n", sinceT0Ms());
    std::fflush(stdout);
    SDL_Quit();
    return 0;
}

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The music looping, streamed from its file as the lesson plays it (decoding it whole would hold
// 8.5 MB); with JT_BARE_MUSIC_WHOLE=1 decoded whole and looped on a channel instead. False without a
// device or file.
bool playMusic(const char* music) {
    if (!music || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) return false;
    bool ok = false;
    if (std::getenv("JT_BARE_MUSIC_WHOLE")) {
        Mix_Chunk* chunk = Mix_LoadWAV(music);
        ok = chunk && Mix_PlayChannel(-1, chunk, -1) >= 0;
    } else {
        Mix_Music* song = Mix_LoadMUS(music);
        ok = song && Mix_PlayMusic(song, -1) == 0;
    }
    if (!ok) std::fprintf(stderr, "bare_sdl: %s\n", Mix_GetError());
    return ok;
}

int idle(double seconds, int w, int h, const char* music) {
    SDL_Window* win = nullptr;
    SDL_Renderer* r = openWindow(w, h, &win);
    if (!r) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    bool playing = playMusic(music);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    double t0 = monotonicMs(), c0 = cpuSeconds();
    while (monotonicMs() - t0 < seconds * 1000) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
        }
    }
    double wall = (monotonicMs() - t0) / 1000;
    std::printf("idle seconds %.1f cpu_percent %.2f music %d\n", wall, 100 * (cpuSeconds() - c0) / wall,
                playing ? 1 : 0);
    SDL_Quit();
    return 0;
}

// [SECTION] scenes written by the tour bench

struct Pic {
    std::string tag, path;
    SDL_Rect at{}, clip{};
    double alpha = 1;
    SDL_Texture* texture = nullptr;
};

struct Scene {
    int w = 0, h = 0, rate = 30;
    std::vector<Pic> pics;
    std::vector<const Pic*> tagged(const char* tag) const {
        std::vector<const Pic*> out;
        for (const Pic& p : pics)
            if (p.tag == tag) out.push_back(&p);
        return out;
    }
};

bool readScene(const std::string& file, Scene& scene) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "window") words >> scene.w >> scene.h;
        else if (tag == "rate") words >> scene.rate;
        else if (!tag.empty()) {
            Pic p;
            p.tag = tag;
            words >> p.path >> p.at.x >> p.at.y >> p.at.w >> p.at.h;
            if (!(words >> p.alpha >> p.clip.x >> p.clip.y >> p.clip.w >> p.clip.h)) p.alpha = 1, p.clip = p.at;
            if (p.at.w > 0 && p.at.h > 0) scene.pics.push_back(p);
        }
    }
    if (scene.w <= 0 || scene.h <= 0) return std::fprintf(stderr, "bare_sdl: no scene in '%s'\n", file.c_str()), false;
    return true;
}

// A picture at its size, already rasterised (SVG at that size; PNG scaled once), as a texture.
class Textures {
public:
    Textures(SDL_Renderer* r, std::string assets) : r_(r), assets_(std::move(assets)) {}
    SDL_Texture* get(const std::string& path, int w, int h) {
        auto key = std::make_tuple(path, w, h);
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        std::string file = assets_ + "/" + path;
        SDL_Surface* s = nullptr;
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0) {
            SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
            s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            if (rw) SDL_RWclose(rw);
        } else if (SDL_Surface* full = IMG_Load(file.c_str())) {
            s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(full, SDL_PIXELFORMAT_ARGB8888, 0);
            if (s && conv) SDL_SoftStretchLinear(conv, nullptr, s, nullptr);
            SDL_FreeSurface(conv);
            SDL_FreeSurface(full);
        }
        SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r_, s) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        else std::fprintf(stderr, "bare_sdl: cannot rasterise '%s': %s\n", file.c_str(), SDL_GetError());
        bytes_ += 4.0 * w * h;
        return made_[key] = t;
    }
    void load(Scene& scene) {
        for (Pic& p : scene.pics) p.texture = get(p.path, p.at.w, p.at.h);
    }
    double megabytes() const { return bytes_ / (1 << 20); }

private:
    SDL_Renderer* r_;
    std::string assets_;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> made_;
    double bytes_ = 0;
};

void draw(SDL_Renderer* r, const Pic& p) {
    if (!p.texture) return;
    SDL_RenderSetClipRect(r, &p.clip);
    SDL_SetTextureAlphaMod(p.texture, Uint8(std::clamp(p.alpha, 0.0, 1.0) * 255 + 0.5));
    SDL_RenderCopy(r, p.texture, nullptr, &p.at);
}

void drawScene(SDL_Renderer* r, const Scene& scene) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    for (const Pic* p : scene.tagged("image")) draw(r, *p);
    SDL_RenderSetClipRect(r, nullptr);
}

int animate(double seconds, const std::string& assets, const std::string& file, const char* music) {
    Scene scene;
    if (!readScene(file, scene)) return 1;
    std::vector<const Pic*> frames = scene.tagged("frame");
    if (frames.empty()) return std::fprintf(stderr, "bare_sdl: no character frames in '%s'\n", file.c_str()), 1;
    SDL_Window* win = nullptr;
    SDL_Renderer* r = openWindow(scene.w, scene.h, &win);
    if (!r) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    Textures textures(r, assets);
    textures.load(scene);
    bool playing = playMusic(music);
    // What lies under the character, read back once as one texture.
    SDL_Rect at = frames.front()->at;
    drawScene(r, scene);
    SDL_Surface* below = SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, below->pixels, below->pitch);
    SDL_Texture* under = SDL_CreateTextureFromSurface(r, below);
    SDL_FreeSurface(below);
    SDL_RenderPresent(r);
    const double period = 1000.0 / std::max(scene.rate, 1);
    double t0 = monotonicMs(), due = t0, c0 = 0, m0 = 0;
    size_t k = 0;
    bool measuring = false;
    for (;;) {
        double now = monotonicMs();
        if (!measuring && now - t0 >= 1000) measuring = true, m0 = now, c0 = cpuSeconds();
        if (measuring && now - m0 >= seconds * 1000) break;
        SDL_Event e;
        if (now < due && SDL_WaitEventTimeout(&e, std::max(1, int(due - now)))) continue;
        if (monotonicMs() < due) continue;
        due += period;
        const Pic& f = *frames[k++ % frames.size()];
        SDL_RenderCopy(r, under, nullptr, &at);
        draw(r, f);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderPresent(r);
    }
    double wall = (monotonicMs() - m0) / 1000;
    std::printf("animate seconds %.1f cpu_percent %.2f frames %zu music %d\n", wall, 100 * (cpuSeconds() - c0) / wall,
                frames.size(), playing ? 1 : 0);
    SDL_Quit();
    return 0;
}

int enter(const std::string& assets, const std::vector<std::string>& files) {
    std::vector<Scene> scenes(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        if (!readScene(files[i], scenes[i])) return 1;
    SDL_Window* win = nullptr;
    SDL_Renderer* r = openWindow(scenes.front().w, scenes.front().h, &win);
    if (!r) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    Textures textures(r, assets);
    for (Scene& s : scenes) textures.load(s);
    // One untimed frame of each: the renderer prepares a texture's first copy, part of uploading it.
    for (const Scene& s : scenes) drawScene(r, s);
    // Each screen's cost is the median of its 20 frames (a shared machine stalls a frame now and then);
    // the heaviest screen's is the floor.
    std::vector<double> all;
    double heaviest = 0;
    for (const Scene& s : scenes) {
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            double t = monotonicMs();
            SDL_PumpEvents();
            drawScene(r, s);
            SDL_RenderPresent(r);
            times.push_back(monotonicMs() - t);
        }
        std::sort(times.begin(), times.end());
        heaviest = std::max(heaviest, times[times.size() / 2]);
        all.insert(all.end(), times.begin(), times.end());
    }
    std::sort(all.begin(), all.end());
    std::printf("enter scenes %zu heaviest_ms %.2f worst_ms %.2f median_ms %.2f\n", scenes.size(), heaviest, all.back(),
                all[all.size() / 2]);
    SDL_Quit();
    return 0;
}

int hold(const std::string& assets, const std::string& file, const char* music) {
    Scene scene;
    if (!readScene(file, scene)) return 1;
    std::vector<const Pic*> views = scene.tagged("view");
    SDL_Window* win = nullptr;
    SDL_Renderer* r = openWindow(scene.w, scene.h, &win);
    if (!r) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    bool playing = playMusic(music);
    Textures textures(r, assets);
    textures.load(scene);
    for (const Pic* v : views) {
        SDL_PumpEvents();
        drawScene(r, scene);
        draw(r, *v);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderPresent(r);
    }
    std::printf("hold views %zu textures_mb %.1f hwm_mb %.1f rss_mb %.1f music %d\n", views.size(),
                textures.megabytes(), statusMb("VmHWM:"), statusMb("VmRSS:"), playing ? 1 : 0);
    SDL_Quit();
    return 0;
}

int presentFrames(int w, int h, const std::string& svg) {
    SDL_Window* win = nullptr;
    SDL_Renderer* r = openWindow(w, h, &win);
    SDL_Texture* full = r ? svgTexture(r, svg, w, h) : nullptr;
    SDL_Texture* quad = r ? svgTexture(r, svg, w * 3 / 10, h * 3 / 20) : nullptr;
    if (!full || !quad) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_SetTextureBlendMode(quad, SDL_BLENDMODE_BLEND);
    std::vector<double> times;
    for (int frame = 0; frame < 310; ++frame) {
        double t = monotonicMs();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_RenderCopy(r, full, nullptr, nullptr);
        for (int i = 0; i < 30; ++i) {
            SDL_Rect dst{(i % 5) * w / 5, (i / 5) * h / 6, w * 3 / 10, h * 3 / 20};
            SDL_RenderCopy(r, quad, nullptr, &dst);
        }
        SDL_RenderPresent(r);
        if (frame >= 10) times.push_back(monotonicMs() - t);
    }
    std::sort(times.begin(), times.end());
    std::printf("present-frames worst_ms %.2f p99_ms %.2f median_ms %.2f\n", times.back(),
                times[times.size() * 99 / 100], times[times.size() / 2]);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "first-frame" && argc == 2) return firstFrame();
    if (mode == "frames" && argc == 4) return frames(argv[2], argv[3]);
    if (mode == "first-svg" && (argc == 3 || argc == 5))
        return firstSvg(argv[2], argc > 3 ? std::atoi(argv[3]) : 540, argc > 4 ? std::atoi(argv[4]) : 960);
    if (mode == "idle" && (argc == 3 || argc == 5 || argc == 6))
        return idle(std::atof(argv[2]), argc > 3 ? std::atoi(argv[3]) : 540, argc > 4 ? std::atoi(argv[4]) : 960,
                    argc > 5 ? argv[5] : nullptr);
    if (mode == "present-frames" && argc == 5) return presentFrames(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    if (mode == "animate" && (argc == 5 || argc == 6))
        return animate(std::atof(argv[2]), argv[3], argv[4], argc > 5 ? argv[5] : nullptr);
    if (mode == "enter" && argc >= 4) return enter(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (mode == "hold" && (argc == 4 || argc == 5)) return hold(argv[2], argv[3], argc > 4 ? argv[4] : nullptr);
    std::fprintf(stderr,
                 "usage: bare_sdl first-frame | frames ART_DIR FONT | first-svg SVG [W H] | idle SECONDS [W H [MUSIC]] |"
                 " present-frames W H SVG | animate SECONDS ASSETS SCENE [MUSIC] | enter ASSETS SCENE... |"
                 " hold ASSETS SCENE [MUSIC]\n");
    return 2;
}
