#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace jt::sdl {
namespace {

// Larger art is rasterised at this size and stretched; nothing on a phone or desktop needs more.
constexpr int kMaxTextureSide = 4096;
// Text not drawn for this many frames is dropped (its field is gone or hidden).
constexpr uint64_t kTextKeepFrames = 90;

int toPixels(double v) { return int(std::lround(v)); }

uint8_t toAlpha(double a) { return uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 255)); }

void freeTexture(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

unsigned rasterThreads(unsigned asked) {
    if (asked) return asked;
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 8u);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, RendererDef def)
    : target_(target), def_(std::move(def)), pool_(rasterThreads(def_.rasterThreads)) {
    if (!def_.assetsDir.empty() && def_.assetsDir.back() != '/') def_.assetsDir += '/';
    // Bitmap decoders are loaded here, once, so that workers never race to load them.
    IMG_Init(IMG_INIT_PNG);
}

SdlRenderer::~SdlRenderer() {
    for (auto& r : pool_.finish())
        if (r.surface) SDL_FreeSurface(r.surface);
    for (auto& r : textThread_.finish())
        if (r.surface) SDL_FreeSurface(r.surface);
    dropTextures();
}

void SdlRenderer::dropTextures() {
    for (auto& [path, file] : art_)
        for (auto& s : file.sizes) freeTexture(s.texture);
    art_.clear();
    artBytes_ = 0;
    for (auto& [field, e] : texts_) freeTexture(e.texture);
    texts_.clear();
}

size_t SdlRenderer::textureBytes() const {
    size_t bytes = artBytes_;
    for (const auto& [field, e] : texts_) bytes += size_t(e.w) * size_t(e.h) * 4;
    return bytes;
}

void SdlRenderer::traceOnce(const std::string& key, const std::string& line) {
    if (traced_.insert(key).second && def_.trace) def_.trace(line);
}

// [SECTION] frames and clipping

void SdlRenderer::beginFrame(const Letterbox& letterbox) {
    ++frame_;
    lb_ = letterbox;
    commands_.clear();
    rasters_.clear();
    textJobs_.clear();
    Rect a = lb_.stageArea();
    ClipRect area{int(a.x), int(a.y), int(a.w), int(a.h)};
    SDL_RenderSetClipRect(target_, nullptr);
    // One clear of the whole target and two thin bars cost less than two full-window fills.
    SDL_SetRenderDrawColor(target_, 255, 255, 255, 255);
    SDL_RenderClear(target_);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    if (area.x > 0 || area.y > 0) {
        SDL_Rect bars[2];
        if (area.x > 0) {
            bars[0] = {0, 0, area.x, lb_.windowHeight};
            bars[1] = {area.x + area.w, 0, lb_.windowWidth - area.x - area.w, lb_.windowHeight};
        } else {
            bars[0] = {0, 0, lb_.windowWidth, area.y};
            bars[1] = {0, area.y + area.h, lb_.windowWidth, lb_.windowHeight - area.y - area.h};
        }
        SDL_RenderFillRects(target_, bars, 2);
    }
    clips_.assign(1, area);
    recordClip();
}

void SdlRenderer::endFrame() {
    collectTexts();
    collectRasters();
    for (const Command& c : commands_) {
        SDL_Rect dst{c.x, c.y, c.w, c.h};
        SDL_Texture* t = c.texture;
        switch (c.kind) {
            case Command::Kind::Clip:
                dst.w = std::max(c.w, 0);
                dst.h = std::max(c.h, 0);
                SDL_RenderSetClipRect(target_, &dst);
                continue;
            case Command::Kind::Draw:
                if (!t) t = rasters_[size_t(c.job)].texture;
                break;
            case Command::Kind::Fill: {
                SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
                uint8_t a = uint8_t((c.rgba & 0xff) * c.alpha / 255);
                SDL_SetRenderDrawColor(target_, uint8_t(c.rgba >> 24), uint8_t(c.rgba >> 16), uint8_t(c.rgba >> 8), a);
                SDL_RenderFillRect(target_, &dst);
                continue;
            }
            case Command::Kind::Text: {
                const TextEntry& e = texts_.at(textJobs_[size_t(c.job)]);
                t = e.texture;
                dst = {toPixels(c.x + alignOffset(c.align, c.boxPx, e.w)), c.y, e.w, e.h};
                break;
            }
        }
        if (!t) continue;
        SDL_SetTextureAlphaMod(t, c.alpha);
        SDL_RenderCopy(target_, t, nullptr, &dst);
    }
    commands_.clear();
    rasters_.clear();
    textJobs_.clear();
    cleanCaches();
}

double SdlRenderer::alignOffset(Align a, double boxPx, double w) {
    return a == Align::Center ? (boxPx - w) / 2 : a == Align::Right ? boxPx - w : 0;
}

void SdlRenderer::cleanCaches() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            freeTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [path, file] : art_)
        std::erase_if(file.wanted, [&](const WantedSize& w) { return w.lastFrame != frame_; });
    while (artBytes_ > def_.textureBudgetBytes) {
        ArtFile* oldestFile = nullptr;
        size_t oldest = 0;
        for (auto& [path, file] : art_)
            for (size_t i = 0; i < file.sizes.size(); ++i)
                if (file.sizes[i].lastUsed != frame_ &&
                    (!oldestFile || file.sizes[i].lastUsed < oldestFile->sizes[oldest].lastUsed)) {
                    oldestFile = &file;
                    oldest = i;
                }
        if (!oldestFile) break;  // everything over the budget is on screen now
        ArtTexture& t = oldestFile->sizes[oldest];
        artBytes_ -= size_t(t.w) * size_t(t.h) * 4;
        freeTexture(t.texture);
        oldestFile->sizes.erase(oldestFile->sizes.begin() + long(oldest));
    }
}

void SdlRenderer::recordClip() {
    const ClipRect& c = clips_.back();
    Command cmd;
    cmd.kind = Command::Kind::Clip;
    cmd.x = c.x;
    cmd.y = c.y;
    cmd.w = c.w;
    cmd.h = c.h;
    commands_.push_back(cmd);
}

void SdlRenderer::pushClip(const Rect& stageRect) {
    Rect w = lb_.toWindow(stageRect);
    int l = toPixels(w.x), t = toPixels(w.y), r = toPixels(w.right()), b = toPixels(w.bottom());
    const ClipRect& top = clips_.empty() ? ClipRect{0, 0, lb_.windowWidth, lb_.windowHeight} : clips_.back();
    l = std::max(l, top.x);
    t = std::max(t, top.y);
    r = std::min(r, top.x + top.w);
    b = std::min(b, top.y + top.h);
    clips_.push_back({l, t, r - l, b - t});
    recordClip();
}

void SdlRenderer::popClip() {
    if (clips_.size() <= 1) return;  // unbalanced: the stage area stays
    clips_.pop_back();
    recordClip();
}

bool SdlRenderer::visibleInClip(double x, double y, double w, double h) const {
    if (clips_.empty()) return true;
    const ClipRect& c = clips_.back();
    if (c.empty()) return false;
    return x < c.x + c.w && y < c.y + c.h && x + w > c.x && y + h > c.y;
}

bool SdlRenderer::settled(WantedSize& w, int pw, int ph) {
    if (w.w != pw || w.h != ph || (w.lastFrame != frame_ && w.lastFrame + 1 != frame_)) w = {pw, ph, 0, 0};
    if (w.lastFrame != frame_) {
        ++w.frames;
        w.lastFrame = frame_;
    }
    return w.frames >= def_.settleFrames;
}

// [SECTION] art

long SdlRenderer::queueRaster(ArtFile& file, const std::string& path, int pw, int ph) {
    for (size_t i = 0; i < rasters_.size(); ++i)
        if (rasters_[i].file == &file && rasters_[i].w == pw && rasters_[i].h == ph) return long(i);
    size_t index = pool_.start(def_.assetsDir + path, pw, ph);
    if (index != rasters_.size()) return -1;  // cannot happen: the pool's batch follows this frame's
    rasters_.push_back({&file, path, pw, ph});
    return long(index);
}

void SdlRenderer::collectRasters() {
    if (rasters_.empty()) return;
    std::vector<ArtRasterPool::Result> results = pool_.finish();
    for (size_t i = 0; i < rasters_.size() && i < results.size(); ++i) {
        Raster& r = rasters_[i];
        SDL_Surface* s = results[i].surface;
        if (!s) {
            r.file->broken = true;
            // "cannot open: why" becomes "art: cannot open 'path': why".
            std::string& why = results[i].error;
            why.insert(std::min(why.find(':'), why.size()), " '" + r.path + "'");
            traceOnce(r.path, "art: " + why);
            continue;
        }
        r.texture = SDL_CreateTextureFromSurface(target_, s);
        SDL_FreeSurface(s);
        if (!r.texture) {
            traceOnce(r.path + "#texture", "art: cannot make a texture of '" + r.path + "': " + SDL_GetError());
            continue;
        }
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        ++stats_.artRasterised;
        artBytes_ += size_t(r.w) * size_t(r.h) * 4;
        r.file->sizes.push_back({r.texture, r.w, r.h, frame_});
    }
}

void SdlRenderer::drawFill(const Fill& fill, const Transform& t, double alpha) {
    Rect win = lb_.toWindow(t.apply(Rect{0, 0, fill.boxWidth(), fill.boxHeight()}));
    if (!visibleInClip(win.x, win.y, win.w, win.h)) return;
    Command cmd;
    cmd.kind = Command::Kind::Fill;
    cmd.x = toPixels(win.x);
    cmd.y = toPixels(win.y);
    cmd.w = toPixels(win.x + win.w) - cmd.x;
    cmd.h = toPixels(win.y + win.h) - cmd.y;
    cmd.rgba = fill.color();
    cmd.alpha = toAlpha(alpha);
    commands_.push_back(cmd);
}

void SdlRenderer::drawImage(const Image& image, const Transform& t, double alpha) {
    Rect win = lb_.toWindow(t.apply(Rect{0, 0, image.boxWidth(), image.boxHeight()}));
    // The size is rounded on its own, not from rounded edges, so art moving by fractions of a
    // pixel keeps one texture.
    int pw = toPixels(win.w), ph = toPixels(win.h);
    if (pw <= 0 || ph <= 0 || !visibleInClip(win.x, win.y, win.w, win.h)) return;
    int tw = std::min(pw, kMaxTextureSide), th = std::min(ph, kMaxTextureSide);

    ArtFile& file = art_[image.path()];
    if (file.broken) return;
    Command cmd;
    cmd.x = toPixels(win.x);
    cmd.y = toPixels(win.y);
    cmd.w = pw;
    cmd.h = ph;
    cmd.alpha = toAlpha(alpha);
    ArtTexture* nearest = nullptr;
    double nearestRatio = 0;
    for (auto& s : file.sizes) {
        if (s.w == tw && s.h == th) {
            s.lastUsed = frame_;
            cmd.texture = s.texture;
            commands_.push_back(cmd);
            return;
        }
        double ratio = double(std::min(s.w, tw)) / std::max(s.w, tw);
        if (!nearest || ratio > nearestRatio) {
            nearest = &s;
            nearestRatio = ratio;
        }
    }
    auto w = std::find_if(file.wanted.begin(), file.wanted.end(),
                          [&](const WantedSize& x) { return x.w == tw && x.h == th; });
    if (w == file.wanted.end()) w = file.wanted.insert(file.wanted.end(), WantedSize{tw, th, 0, 0});
    if (!nearest || settled(*w, tw, th)) {
        cmd.job = queueRaster(file, image.path(), tw, th);
        if (cmd.job < 0) return;
    } else {
        nearest->lastUsed = frame_;
        cmd.texture = nearest->texture;
        ++stats_.stretchedDraws;
    }
    commands_.push_back(cmd);
}

// [SECTION] text

void SdlRenderer::collectTexts() {
    if (textJobs_.empty()) return;
    std::vector<TextRasterThread::Result> results = textThread_.finish();
    for (size_t i = 0; i < textJobs_.size() && i < results.size(); ++i) {
        TextEntry& e = texts_.at(textJobs_[i]);
        SDL_Surface* s = results[i].surface;
        if (!s) {
            std::string& why = results[i].error;
            why.insert(std::min(why.find(':'), why.size()), " '" + e.font + "'");
            traceOnce("font:" + e.font, "font: " + why);
            continue;
        }
        e.texture = SDL_CreateTextureFromSurface(target_, s);
        e.w = s->w;
        e.h = s->h;
        SDL_FreeSurface(s);
        if (!e.texture) continue;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        ++stats_.textRendered;
    }
}

void SdlRenderer::drawText(const TextField& field, const Transform& t, double alpha) {
    const TextStyle& st = field.style();
    double sx = std::abs(t.sx) * lb_.scale, sy = std::abs(t.sy) * lb_.scale;
    int px = toPixels(st.size * sy);
    if (px <= 0) return;
    double boxPx = field.boxWidth() * sx;
    int wrapPx = st.wrap ? std::max(1, toPixels(boxPx)) : 0;
    Point origin = lb_.toWindow(t.apply(Point{0, 0}));
    uint8_t a = toAlpha(alpha * double(st.color & 0xff) / 255.0);

    auto [it, fresh] = texts_.try_emplace(&field);
    TextEntry& e = it->second;
    e.lastUsed = frame_;
    // The text itself is compared too: a new field may take the address of a freed one.
    bool sameContent = !fresh && e.revision == field.revision() && e.text == field.text() && e.font == st.font &&
                       e.color == st.color && e.align == st.align;
    bool sameSize = e.px == px && e.wrapPx == wrapPx;
    if (!sameContent || (!sameSize && (!e.texture || settled(e.wanted, px, wrapPx)))) {
        if (SDL_Texture* old = e.texture) SDL_DestroyTexture(old);
        e.texture = nullptr;
        e.revision = field.revision();
        e.text = field.text();
        e.font = st.font;
        e.color = st.color;
        e.align = st.align;
        e.px = px;
        e.wrapPx = wrapPx;
        e.w = e.h = 0;
        if (e.text.empty()) return;
        // Made on the text thread while the walk goes on; placed once its width is known.
        Command cmd;
        cmd.kind = Command::Kind::Text;
        cmd.job = long(textThread_.start({def_.assetsDir + st.font, px, st.align, st.color >> 8, wrapPx, e.text}));
        textJobs_.push_back(&field);
        cmd.x = toPixels(origin.x);
        cmd.y = toPixels(origin.y);
        cmd.boxPx = boxPx;
        cmd.align = st.align;
        cmd.alpha = a;
        commands_.push_back(cmd);
        return;
    }
    if (!sameSize) ++stats_.stretchedDraws;
    if (!e.texture) return;
    double k = double(px) / e.px;
    double w = e.w * k, h = e.h * k;
    double dx = alignOffset(st.align, boxPx, w);
    if (!visibleInClip(origin.x + dx, origin.y, w, h)) return;
    Command cmd;
    cmd.texture = e.texture;
    cmd.x = toPixels(origin.x + dx);
    cmd.y = toPixels(origin.y);
    cmd.w = toPixels(w);
    cmd.h = toPixels(h);
    cmd.alpha = a;
    commands_.push_back(cmd);
}

}  // namespace jt::sdl
