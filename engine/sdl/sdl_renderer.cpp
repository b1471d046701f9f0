#include "engine/sdl/sdl_renderer.h"

#include "engine/sdl/ahead_queue.h"
#include "engine/sdl/fade_blend.h"
#include "engine/sdl/memory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

namespace jt::sdl {
namespace {

// Text not drawn for this many frames is dropped (its field is gone or hidden).
constexpr uint64_t kTextKeepFrames = 90;
// A held frame is not drawn: it uploads this many times the bytes of a drawn one; before the first
// whole frame (nothing on screen yet, no input to answer) twice as many again.
constexpr size_t kHeldUploadFactor = 2;

int toPixels(double v) { return int(std::lround(v)); }

// The font size in window pixels of a field drawn through t, and the wrap width in the font's own
// pixels: the box's width, so a text breaks into the same lines at every window size as on the stage,
// where its layout (and every box measured on it) was made.
struct TextSize {
    int px = 0, wrapPx = 0;
};
TextSize textSize(const TextField& field, const Transform& t, double scale) {
    const TextStyle& st = field.style();
    int px = toPixels(st.size * std::abs(t.sy) * scale);
    return {px, st.wrap ? std::max(1, toPixels(field.boxWidth() * px / st.size)) : 0};
}

// Everything a text texture is made of, as one key.
std::string textLook(const TextStyle& st, TextSize size, const std::string& text) {
    return st.font + '\n' + std::to_string(size.px) + ' ' + std::to_string(size.wrapPx) + ' ' +
           std::to_string(int(st.align)) + ' ' + std::to_string(st.color) + '\n' + text;
}

uint8_t toAlpha(double a) { return uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 255)); }

// Art with no pixel to see through is copied, not blended: blending a whole-window background cost
// the software renderer two to three times a plain copy. Such a texture carries this mark.
char kOpaqueArt;

bool isOpaqueArt(SDL_Texture* t) { return SDL_GetTextureUserData(t) == &kOpaqueArt; }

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
    : target_(target),
      def_(std::move(def)),
      budget_(def_.textureBudgetBytes),
      pool_(rasterThreads(def_.rasterThreads), def_.onWork),
      textThread_(def_.onWork) {
    keepLargeBlocksSeparate();
    if (!def_.assetsDir.empty() && def_.assetsDir.back() != '/') def_.assetsDir += '/';
    SDL_RendererInfo info{};
    keepsPixels_ = SDL_GetRendererInfo(target_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Bitmap decoders are loaded here, once, so that workers never race to load them.
    IMG_Init(IMG_INIT_PNG);
}

SdlRenderer::~SdlRenderer() {
    dropUploads();
    dropTextsArrived();
    for (auto& r : pool_.take()) r.free();
    for (auto& r : textThread_.take())
        if (r.surface) SDL_FreeSurface(r.surface);
    dropTextures();
}

void SdlRenderer::dropTextures() {
    // Pieces in progress are dropped on arrival: their file is no longer known.
    dropUploads();
    dropTextsArrived();
    art_.clear();
    tickets_.clear();
    shownAt_.clear();
    shownBefore_.clear();
    for (auto& [field, e] : texts_) freeTexture(e.texture);
    texts_.clear();
    textTickets_.clear();
    dropEarlyTexts();
    drawn_.clear();
    dropLayer();
    redraw_ = true;
    ++stats_.texturesReset;
}

size_t SdlRenderer::textureBytes() const { return art_.heldBytes() + textBytes(); }

size_t SdlRenderer::textBytes() const {
    size_t bytes = 0;
    for (const auto& [field, e] : texts_) bytes += pixelBytes(e.w, e.h);
    return bytes;
}

size_t SdlRenderer::budgetBytes() const { return budget_.bytes(lb_); }

void SdlRenderer::traceOnce(const std::string& key, const std::string& line) {
    if (traced_.insert(key).second && def_.trace) def_.trace(line);
}

bool SdlRenderer::workReady() const {
    return !arrived_.empty() || !textsArrived_.empty() || drawNext_ || pool_.ready() || textThread_.ready();
}

size_t SdlRenderer::pendingWork() const {
    return pool_.pending() + arrived_.size() + textThread_.pending() + textsArrived_.size();
}

void SdlRenderer::finishWork() {
    pool_.wait();
    textThread_.wait();
}

uint64_t SdlRenderer::rectKey(int x, int y, int w, int h) {
    auto u = [](int v) { return uint64_t(uint16_t(int16_t(std::clamp(v, -32768, 32767)))); };
    return u(x) << 48 | u(y) << 32 | u(w) << 16 | u(h);
}

// [SECTION] frames and clipping

void SdlRenderer::beginFrame(const Letterbox& letterbox) {
    ++frame_;
    if (letterbox.windowWidth != lb_.windowWidth || letterbox.windowHeight != lb_.windowHeight ||
        letterbox.scale != lb_.scale)
        redraw_ = true;
    lb_ = letterbox;
    commands_.clear();
    complete_ = true;
    blanks_ = 0;
    pictures_ = 0;
    shownBytes_ = 0;
    shownBefore_.swap(shownAt_);
    shownAt_.clear();
    deferredBefore_ = drawNext_;
    drawNext_ = false;
    uploadedNow_ = 0;
    takeTexts();
    takeArt();
    Rect a = lb_.stageArea();
    clips_.assign(1, ClipRect{int(a.x), int(a.y), int(a.w), int(a.h)});
    recordClip();
}

bool SdlRenderer::endFrame() {
    resolveTexts();
    if (holdBack()) {
        uploadSpare();
        return false;
    }
    if (!redraw_ && commands_ == drawn_) {
        ++stats_.framesSkipped;
        uploadSpare();
        cleanCaches();
        return false;
    }
    std::optional<SDL_Rect> damage = findDamage();
    if (damage)
        lastDamage_[0] = damage->x, lastDamage_[1] = damage->y, lastDamage_[2] = damage->w, lastDamage_[3] = damage->h;
    else lastDamage_[2] = 0;
    redraw_ = false;
    if (!damage || !drawOverLayer(*damage)) {
        clearTarget(damage);
        playCommands(damage);
    }
    if (!damage) lastFirst_ = SIZE_MAX;
    wholeLast_ = !damage;
    shownWhole_ = shownWhole_ || complete_;
    shownArt_ = shownArt_ || (complete_ && pictures_ > 0);
    ++stats_.framesDrawn;
    drawn_.swap(commands_);
    commands_.clear();
    cleanCaches();
    return true;
}

bool SdlRenderer::lastDamage(SDL_Rect* out) const {
    if (lastDamage_[2] <= 0) return false;
    *out = SDL_Rect{lastDamage_[0], lastDamage_[1], lastDamage_[2], lastDamage_[3]};
    return true;
}

// Text is not waited for either: a frame whose text is not made yet is held back like one whose art
// is not, and the text thread wakes the loop when it is done.
void SdlRenderer::resolveTexts() {
    for (Command& c : commands_)
        if (c.kind == Command::Kind::Text) resolveText(c);
}

// A frame with pictures or texts that have nothing to show yet is not drawn while the one on screen
// can stand (a new screen appears whole or not at all), for a moment at most; meanwhile art arriving
// is uploaded a few times faster. The first frame, with nothing on screen to stand, is drawn
// with its fills only.
bool SdlRenderer::holdBack() {
    bool wasHeld = held_;
    held_ = false;
    if (blanks_ == 0) {
        holdExpired_ = false;
        // The held screen's last art came in this frame: a turn that copied more than a little of it
        // (half a frame's room, and a sixteenth of the window's pixels at most: less than a looping
        // character's next picture) leaves the drawing to the next, taken at once, so no turn both
        // uploads a screen and draws it.
        size_t little = std::min(def_.uploadBytesPerFrame / 2, pixelBytes(lb_.windowWidth, lb_.windowHeight) / 16);
        if (wasHeld && !deferredBefore_ && !redraw_ && uploadedNow_ > little) {
            held_ = drawNext_ = true;
            complete_ = false;  // not shown: the start-up watch and the art ahead wait for the next
            ++stats_.heldFrames;
            cleanCaches();
            return true;
        }
        return false;
    }
    if (def_.holdIncompleteMs <= 0) return false;
    if (stats_.framesDrawn == 0) {
        for (Command& c : commands_)
            if (c.kind == Command::Kind::Draw) c.texture = nullptr, c.serial = 0;
        ++stats_.plainFrames;
        return false;
    }
    // Past the moment, frames show what they have until one is whole again.
    if (holdExpired_) return false;
    double now = double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
    if (!wasHeld) holdingSince_ = now;
    // A window that lost its pixels must show something now.
    if (redraw_) return false;
    if (now - holdingSince_ >= def_.holdIncompleteMs) {
        holdExpired_ = true;
        return false;
    }
    held_ = true;
    ++stats_.heldFrames;
    cleanCaches();
    return true;
}

// Damage: on a target that keeps its pixels between frames (SDL's software renderer draws into the
// window's own surface), a frame that differs from the last only in some pictures redraws just the
// rectangle they cover, old and new places, with everything under and over it there. A frame with as
// many commands as the last is compared command by command; one that gained or lost some (a picture
// or a text comes or goes) by what both frames begin and end with: the commands between, of both
// frames, are what changed, and a clip among them changes all that follows it.
std::optional<SDL_Rect> SdlRenderer::findDamage() const {
    if (redraw_ || !keepsPixels_) return std::nullopt;
    SDL_Rect d{0, 0, 0, 0};
    auto add = [&](const Command& c) {
        SDL_Rect r{c.x, c.y, std::max(c.w, 0), std::max(c.h, 0)};
        if (r.w == 0 || r.h == 0) return;
        if (d.w == 0 || d.h == 0) d = r;
        else SDL_UnionRect(&d, &r, &d);
    };
    if (commands_.size() == drawn_.size()) {
        for (size_t i = 0; i < commands_.size(); ++i) {
            if (commands_[i] == drawn_[i]) continue;
            if (commands_[i].kind != drawn_[i].kind || commands_[i].kind == Command::Kind::Clip) return std::nullopt;
            add(commands_[i]);
            add(drawn_[i]);
        }
    } else {
        const size_t n = std::min(commands_.size(), drawn_.size());
        size_t head = 0, tail = 0;
        while (head < n && commands_[head] == drawn_[head]) ++head;
        while (tail < n - head && commands_[commands_.size() - 1 - tail] == drawn_[drawn_.size() - 1 - tail]) ++tail;
        for (const auto* frame : {&commands_, &drawn_})
            for (size_t i = head; i < frame->size() - tail; ++i) {
                const Command& c = (*frame)[i];
                if (c.kind == Command::Kind::Clip) return std::nullopt;
                add(c);
            }
    }
    Rect a = lb_.stageArea();
    SDL_Rect area{int(a.x), int(a.y), int(a.w), int(a.h)};
    SDL_Rect clipped;
    // Worth it only while the damage is well under the whole stage.
    if (SDL_IntersectRect(&d, &area, &clipped) && int64_t(clipped.w) * clipped.h * 2 < int64_t(area.w) * area.h)
        return clipped;
    return std::nullopt;
}

// The damaged rectangle white, or the whole target: the stage white, the bars black.
void SdlRenderer::clearTarget(const std::optional<SDL_Rect>& damage) {
    if (damage) {
        SDL_RenderSetClipRect(target_, &*damage);
        SDL_SetRenderDrawColor(target_, 255, 255, 255, 255);
        SDL_RenderFillRect(target_, &*damage);
        ++stats_.partialFrames;
        return;
    }
    Rect a = lb_.stageArea();
    ClipRect area{int(a.x), int(a.y), int(a.w), int(a.h)};
    SDL_RenderSetClipRect(target_, nullptr);
    // One clear of the whole target and two thin bars cost less than two full-window fills.
    SDL_SetRenderDrawColor(target_, 255, 255, 255, 255);
    SDL_RenderClear(target_);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    if (area.x <= 0 && area.y <= 0) return;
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

// The recorded commands from..to, in order (the clips before from still apply); with damage, only
// what meets it; moved by (-dx, -dy) (into a layer whose corner is at dx, dy).
void SdlRenderer::playCommands(const std::optional<SDL_Rect>& damage, size_t from, size_t to, int dx, int dy) {
    to = std::min(to, commands_.size());
    SDL_Surface* own = nullptr;  // where art is blended by our own loop, once a picture is drawn
    bool ownLooked = false;
    SDL_Rect clipNow{0, 0, 0, 0};
    if (!SDL_RenderIsClipEnabled(target_)) clipNow = {0, 0, INT_MAX / 2, INT_MAX / 2};
    else SDL_RenderGetClipRect(target_, &clipNow);
    for (size_t i = 0; i < to; ++i) {
        const Command& c = commands_[i];
        if (i < from && c.kind != Command::Kind::Clip) continue;
        SDL_Rect win{c.x, c.y, c.w, c.h};
        SDL_Rect dst{c.x - dx, c.y - dy, c.w, c.h};
        switch (c.kind) {
            case Command::Kind::Clip: {
                win.w = std::max(c.w, 0);
                win.h = std::max(c.h, 0);
                SDL_Rect clip = win;
                if (damage && !SDL_IntersectRect(&win, &*damage, &clip)) clip = {0, 0, 0, 0};
                if (clip.w <= 0 || clip.h <= 0) clip = {-1, -1, 1, 1};  // nothing: an empty clip means none to SDL
                else clip.x -= dx, clip.y -= dy;
                SDL_RenderSetClipRect(target_, &clip);
                clipNow = clip;
                continue;
            }
            case Command::Kind::Fill: {
                if (damage && !SDL_HasIntersection(&win, &*damage)) continue;
                uint8_t al = uint8_t((c.rgba & 0xff) * c.alpha / 255);
                // An opaque fill replaces what is under it: a plain fill, not a blend of every pixel
                // (a whole window of it cost the software renderer several milliseconds).
                SDL_SetRenderDrawBlendMode(target_, al == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(target_, uint8_t(c.rgba >> 24), uint8_t(c.rgba >> 16), uint8_t(c.rgba >> 8), al);
                SDL_RenderFillRect(target_, &dst);
                continue;
            }
            case Command::Kind::Text:
            case Command::Kind::Draw:
                if (!c.texture || (damage && !SDL_HasIntersection(&win, &*damage))) continue;
                SDL_SetTextureAlphaMod(c.texture, c.alpha);
                // Opaque art fading in or out still blends.
                if (isOpaqueArt(c.texture))
                    SDL_SetTextureBlendMode(c.texture, c.alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                if (!std::exchange(ownLooked, true)) own = blendTarget();
                if (own && blendByOurLoop(c, dst, clipNow, own)) continue;
                SDL_RenderCopy(target_, c.texture, nullptr, &dst);
                continue;
        }
    }
}

// The surface art may be blended into by our own loop now, or null: the software renderer's
// own pixels (its window's surface, or the one it was made on), drawn to directly (no target
// texture, no viewport or scale of SDL's), in a format the loop knows.
SDL_Surface* SdlRenderer::blendTarget() const {
    if (!keepsPixels_ || !def_.ownBlending || SDL_GetRenderTarget(target_)) return nullptr;
    SDL_Surface* s = def_.surface;
    if (!s) {
        SDL_Window* window = SDL_RenderGetWindow(target_);
        s = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (!s || SDL_MUSTLOCK(s)) return nullptr;
    const uint32_t f = s->format->format;
    if (f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    int w = 0, h = 0;
    SDL_Rect view{};
    float sx = 0, sy = 0;
    SDL_RenderGetViewport(target_, &view);
    SDL_RenderGetScale(target_, &sx, &sy);
    if (SDL_GetRendererOutputSize(target_, &w, &h) != 0 || w != s->w || h != s->h || view.x != 0 || view.y != 0 ||
        sx != 1.0f || sy != 1.0f)
        return nullptr;
    return s;
}

// Draws a picture into the target's pixels with our own loop, faded or not, where it gives SDL's
// pixels: art or text with straight alpha, drawn unscaled with blending and no colour modulation, in
// what of dst lies inside clip and the surface. False leaves it to SDL (opaque art is copied by it).
bool SdlRenderer::blendByOurLoop(const Command& c, const SDL_Rect& dst, const SDL_Rect& clip, SDL_Surface* into) {
    uint32_t format = 0;
    int access = 0, w = 0, h = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    uint8_t r = 0, g = 0, b = 0;
    if (SDL_QueryTexture(c.texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || w != dst.w || h != dst.h ||
        SDL_GetTextureBlendMode(c.texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND ||
        SDL_GetTextureColorMod(c.texture, &r, &g, &b) != 0 || (r & g & b) != 255)
        return false;
    const SDL_Rect bounds{0, 0, into->w, into->h};
    SDL_Rect visible, part;
    if (!SDL_IntersectRect(&clip, &bounds, &visible) || !SDL_IntersectRect(&dst, &visible, &part)) return true;
    if (c.alpha == 0) return true;  // blends to what is there
    // What SDL has queued lies under this picture: drawn first.
    SDL_RenderFlush(target_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(c.texture, nullptr, &pixels, &pitch) != 0) return false;
    const auto* src = static_cast<const uint8_t*>(pixels) + std::ptrdiff_t(part.y - dst.y) * pitch + (part.x - dst.x) * 4;
    auto* out = static_cast<uint8_t*>(into->pixels) + std::ptrdiff_t(part.y) * into->pitch + part.x * 4;
    if (c.alpha == 255) {
        blendOver(src, pitch, out, into->pitch, part.w, part.h);
        ++stats_.blendedOver;
    } else {
        blendFaded(src, pitch, out, into->pitch, part.w, part.h, c.alpha, into->format->Amask != 0);
        ++stats_.fadesBlended;
    }
    SDL_UnlockTexture(c.texture);
    return true;
}

// [SECTION] the layer under an animation
//
// An animation redraws the same rectangle over the same ground frame after frame. What lies there
// under its first changed picture is drawn once into a texture (the layer), and each frame is then one
// copy of the layer and the pictures from there up. The layer is made when the same picture is the
// lowest to change in two partial frames running, grows to hold every rectangle the animation
// redraws, and is made again when something under it changes.

size_t SdlRenderer::firstChange() const {
    size_t i = 0;
    while (i < commands_.size() && i < drawn_.size() && commands_[i] == drawn_[i]) ++i;
    return i;
}

bool SdlRenderer::drawOverLayer(const SDL_Rect& damage) {
    const size_t first = firstChange();
    const bool repeated = first == lastFirst_;
    const SDL_Rect before{prevDamage_.x, prevDamage_.y, prevDamage_.w, prevDamage_.h};
    lastFirst_ = first;
    prevDamage_ = {damage.x, damage.y, damage.w, damage.h};
    const SDL_Rect held{layer_.x, layer_.y, layer_.w, layer_.h};
    SDL_Rect inside;
    bool fits = layer_.texture && layer_.under.size() <= first &&
                std::equal(layer_.under.begin(), layer_.under.end(), commands_.begin()) &&
                SDL_IntersectRect(&damage, &held, &inside) && SDL_RectEquals(&inside, &damage);
    if (!fits) {
        // The same depth again, or the layer's own depth with something under it changed.
        const bool again = layer_.texture && first == layer_.under.size();
        if (!repeated && !again) return false;
        SDL_Rect r = damage;
        if (repeated) SDL_UnionRect(&r, &before, &r);
        if (again) SDL_UnionRect(&r, &held, &r);
        if (!makeLayer(r, first)) return false;
    }
    SDL_RenderSetClipRect(target_, &damage);
    SDL_Rect src{damage.x - layer_.x, damage.y - layer_.y, damage.w, damage.h};
    SDL_RenderCopy(target_, layer_.texture, &src, &damage);
    playCommands(damage, layer_.under.size());
    ++stats_.partialFrames;
    ++stats_.layerFrames;
    return true;
}

bool SdlRenderer::makeLayer(const SDL_Rect& r, size_t under) {
    Rect a = lb_.stageArea();
    // Worth it only while it is well under the whole stage, as the damage is.
    if (int64_t(r.w) * r.h * 2 >= int64_t(a.w) * a.h) return false;
    if (!layer_.texture || layer_.w != r.w || layer_.h != r.h) {
        dropLayer();
        // The window's own pixel format: copies into it blend exactly as into the window.
        SDL_Window* window = SDL_RenderGetWindow(target_);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        uint32_t format = surface ? surface->format->format : uint32_t(SDL_PIXELFORMAT_ARGB8888);
        layer_.texture = SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_TARGET, r.w, r.h);
        if (!layer_.texture) return false;
        SDL_SetTextureBlendMode(layer_.texture, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(target_, layer_.texture) != 0) {
        dropLayer();
        return false;
    }
    layer_.x = r.x;
    layer_.y = r.y;
    layer_.w = r.w;
    layer_.h = r.h;
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawColor(target_, 255, 255, 255, 255);
    SDL_RenderFillRect(target_, nullptr);
    playCommands(r, 0, under, r.x, r.y);
    SDL_SetRenderTarget(target_, nullptr);
    layer_.under.assign(commands_.begin(), commands_.begin() + long(under));
    ++stats_.layersMade;
    return true;
}

void SdlRenderer::dropLayer() {
    freeTexture(layer_.texture);
    layer_.under.clear();
    layer_.w = layer_.h = 0;
}

double SdlRenderer::alignOffset(Align a, double boxPx, double w) {
    return a == Align::Center ? (boxPx - w) / 2 : a == Align::Right ? boxPx - w : 0;
}

// A text goes once its field is removed (the screen it was on is left), or once it has not been
// drawn for a while (its field is hidden).
bool SdlRenderer::textGone(const TextEntry& e) const {
    if (frame_ - e.lastUsed > kTextKeepFrames) return true;
    auto alive = e.alive.lock();
    return !alive || !*alive;
}

void SdlRenderer::cleanCaches() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (textGone(it->second)) {
            freeTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    if (frame_ > kTextKeepFrames && (!earlyTexts_.empty() || !earlyTickets_.empty())) dropEarlyTexts();
    budget_.trim(art_, frame_, lb_, textBytes());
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

void SdlRenderer::queueArt(ArtFile& file, int pw, int ph, int priority) {
    for (PendingArt& p : file.pending)
        if (p.w == pw && p.h == ph) {
            if (priority == 0 && p.ahead) {
                pool_.raise(p.ticket, 0);
                p.ahead = false;
            }
            return;
        }
    uint64_t ticket = pool_.start(def_.assetsDir + file.path, pw, ph, priority);
    file.pending.push_back({pw, ph, ticket, priority > 0});
    tickets_[ticket] = &file;
}

// The bytes a turn may copy into textures. A drawn frame: as given, and at most a quarter of the
// window's pixels (a small window's whole frame costs little more than a big copy). A held frame is
// not drawn, so its turn has room for more.
size_t SdlRenderer::uploadRoom() const {
    size_t room = def_.uploadBytesPerFrame;
    size_t window = pixelBytes(lb_.windowWidth, lb_.windowHeight);
    if (!held_) return std::min(room, window / 4);
    size_t factor = shownWhole_ ? kHeldUploadFactor : 2 * kHeldUploadFactor;
    room = room > SIZE_MAX / factor ? SIZE_MAX : room * factor;
    // Once a screen with its art is on screen, a held turn copies half the window's pixels at most: a
    // small window's whole frame costs little more. Before (start-up, nothing to answer yet), it
    // takes all it can.
    return shownArt_ ? std::min(room, window / 2) : room;
}

void SdlRenderer::takeArt() {
    // After a frame redrawn whole (a screen coming in, a fade), art made ahead waits for a turn that
    // draws nothing (see uploadSpare): copied in beside the next whole frame, it made that frame late.
    // A frame that needs it is held, and the held turn copies it in. A frame that cannot be held back
    // (nothing to stand in its place) takes everything.
    bool aheadToo = !wholeLast_ || !canHold();
    // Finished pieces stay with the pool until the last ones are uploaded, so it can hold back the
    // art it makes ahead rather than pile it up here; but not behind art made ahead that waits.
    std::vector<ArtRasterPool::Result> fresh;
    if (arrived_.empty() || !aheadToo) fresh = pool_.take();
    // In the order they were asked for, so what is traced does not depend on which worker was quicker.
    std::sort(fresh.begin(), fresh.end(), [](auto& a, auto& b) { return a.ticket < b.ticket; });
    for (auto& r : fresh) arrived_.push_back({std::move(r)});
    size_t room = uploadRoom();
    uploadArrived(room - std::min(room, uploadedNow_), aheadToo);  // what the texts left
}

// A turn that draws nothing copies in what waits in the room its frame left: what frames asked for
// first, then art made ahead.
void SdlRenderer::uploadSpare() {
    for (bool aheadToo : {false, true}) {
        size_t room = uploadRoom();
        if (uploadedNow_ < room) uploadArrived(room - uploadedNow_, aheadToo);
    }
}

// Copies finished pieces into textures in the order they came, as far as room goes; art made ahead
// (that no frame has asked for) only with aheadToo.
void SdlRenderer::uploadArrived(size_t room, bool aheadToo) {
    for (size_t i = 0; i < arrived_.size() && room > 0;) {
        if (!aheadToo && madeAhead(arrived_[i])) ++i;
        else if (uploadArt(arrived_[i], room)) arrived_.erase(arrived_.begin() + long(i));
        else break;  // a band of it is in, and the room is used up
    }
}

bool SdlRenderer::madeAhead(const Upload& u) const {
    auto t = tickets_.find(u.result.ticket);
    if (t == tickets_.end()) return false;
    for (const PendingArt& p : t->second->pending)
        if (p.ticket == u.result.ticket) return p.ahead;
    return false;
}

void SdlRenderer::dropUploads() {
    for (Upload& u : arrived_) {
        u.result.free();
        if (u.texture) SDL_DestroyTexture(u.texture);
    }
    arrived_.clear();
}

// Copies a band of a finished piece into its texture, as many rows as room leaves (one at least), and
// takes the texture into its file once every row is in (or the error into the trace log, once per
// file). Returns whether the piece is done with.
bool SdlRenderer::uploadArt(Upload& u, size_t& room) {
    ArtRasterPool::Result& r = u.result;
    auto t = tickets_.find(r.ticket);
    ArtFile* file = t == tickets_.end() ? nullptr : t->second;
    auto p =
        file ? std::find_if(file->pending.begin(), file->pending.end(), [&](auto& x) { return x.ticket == r.ticket; })
             : std::vector<PendingArt>::iterator{};
    if (!file || p == file->pending.end()) {  // dropped meanwhile (the textures were reset)
        r.free();
        if (u.texture) SDL_DestroyTexture(u.texture);
        if (file) tickets_.erase(t);
        return true;
    }
    SDL_Surface* s = r.surface;
    if (!s) {
        file->pending.erase(p);
        tickets_.erase(t);
        file->broken = true;
        // "cannot open: why" becomes "art: cannot open 'path': why".
        std::string& why = r.error;
        why.insert(std::min(why.find(':'), why.size()), " '" + file->path + "'");
        traceOnce(file->path, "art: " + why);
        return true;
    }
    if (!u.texture) budget_.makeRoom(art_, frame_, lb_, pixelBytes(p->w, p->h), textBytes());
    if (!u.texture)
        // On the software renderer a streaming texture is the same surface as a static one, and its
        // pixels can be read: faded art is blended from them (fade_blend.h).
        u.texture = SDL_CreateTexture(target_, s->format->format,
                                      keepsPixels_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, s->w,
                                      r.height());
    if (!u.texture) {
        file->pending.erase(p);
        tickets_.erase(t);
        r.free();
        traceOnce(file->path + "#texture", "art: cannot make a texture of '" + file->path + "': " + SDL_GetError());
        return true;
    }
    if (!uploadRows(u, room)) return false;

    PendingArt piece = *p;
    file->pending.erase(p);
    tickets_.erase(t);
    r.free();
    SDL_SetTextureBlendMode(u.texture, r.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (r.opaque) SDL_SetTextureUserData(u.texture, &kOpaqueArt), ++stats_.opaqueArt;
    ++stats_.artRasterised;
    if (file->evictedAt) ++stats_.artMadeAgain;
    uint64_t serial = ++serial_;
    int keptW = 0, keptH = 0;
    SDL_QueryTexture(u.texture, nullptr, nullptr, &keptW, &keptH);
    art_.add(*file, {u.texture, piece.w, piece.h, piece.ahead ? 0 : frame_, serial, lb_.scale, r.left, r.top, keptW,
                     keptH});
    u.texture = nullptr;
    if (piece.ahead) art_.keepAhead.insert(serial);
    return true;
}

// Copies rows of a piece into its texture, as many as room leaves (one at least), from its bands top
// to bottom; a band is freed as soon as all its rows are in. Returns whether every row is in.
bool SdlRenderer::uploadRows(Upload& u, size_t& room) {
    ArtRasterPool::Result& r = u.result;
    for (;;) {
        SDL_Surface* s = r.surface;
        size_t rowBytes = size_t(s->pitch);
        int at = u.rows - u.bandTop;  // the band's own rows copied so far
        int rows = int(std::clamp<size_t>(room / rowBytes, 1, size_t(s->h - at)));
        SDL_Rect band{0, u.rows, s->w, rows};
        SDL_UpdateTexture(u.texture, &band, static_cast<const uint8_t*>(s->pixels) + size_t(at) * rowBytes, s->pitch);
        u.rows += rows;
        room -= std::min(room, size_t(rows) * rowBytes);
        uploadedNow_ += size_t(rows) * rowBytes;
        if (at + rows < s->h) return false;
        if (r.lower.empty()) return true;
        SDL_FreeSurface(s);
        r.surface = r.lower.front();
        r.lower.erase(r.lower.begin());
        u.bandTop = u.rows;
        if (room == 0) return false;
    }
}

void SdlRenderer::prepare(const std::vector<ArtUse>& ahead) {
    for (uint64_t ticket : pool_.drop(1)) {
        auto t = tickets_.find(ticket);
        if (t == tickets_.end()) continue;
        std::erase_if(t->second->pending, [&](auto& p) { return p.ticket == ticket; });
        tickets_.erase(t);
    }
    art_.keepAhead.clear();
    // Ahead art fills only what the budget has free beside what was shown lately (which it keeps), so
    // nothing made ahead is dropped again to make room for the screen's own pictures.
    size_t room = budget_.roomAhead(art_, frame_, shownBytes_ + textBytes(), lb_);
    for (const AheadPiece& piece : planAhead(art_, ahead, lb_, frame_, room)) {
        queueArt(*piece.file, piece.w, piece.h, piece.priority);
        ++stats_.aheadQueued;
    }
}

void SdlRenderer::prepareFirst(const std::vector<ArtUse>& first, const std::vector<TextUse>& texts,
                               const Letterbox& letterbox) {
    for (const TextUse& use : texts) {
        const TextField& field = *use.field;
        TextSize size = textSize(field, use.toStage, letterbox.scale);
        if (size.px <= 0 || field.text().empty()) continue;
        const TextStyle& st = field.style();
        auto [it, fresh] = earlyTexts_.try_emplace(textLook(st, size, field.text()));
        if (!fresh) continue;
        it->second.ticket =
            textThread_.start({def_.assetsDir + st.font, size.px, st.align, st.color >> 8, size.wrapPx, field.text()});
        earlyTickets_[it->second.ticket] = it->first;
    }
    for (const ArtUse& use : first) {
        auto [tw, th] = sizeShown(use, letterbox);
        ArtFile& file = art_.file(use.path);
        if (tw > 0 && th > 0 && !file.broken && !file.exact(tw, th)) queueArt(file, tw, th, 0);
    }
}

bool SdlRenderer::madeAll(const std::vector<ArtUse>& art) const {
    for (const ArtUse& use : art) {
        auto [tw, th] = sizeShown(use, lb_);
        if (tw <= 0 || th <= 0) continue;
        auto it = art_.files().find(use.path);
        if (it == art_.files().end()) return false;
        if (!it->second.broken && !it->second.exact(tw, th)) return false;
    }
    return true;
}

// The texture size drawImage() asks for a picture drawn as use says, in that letterbox.
std::pair<int, int> SdlRenderer::sizeShown(const ArtUse& use, const Letterbox& letterbox) {
    Rect win = letterbox.toWindow(use.toStage.apply(Rect{0, 0, use.w, use.h}));
    return {std::min(toPixels(win.w), kMaxTextureSide), std::min(toPixels(win.h), kMaxTextureSide)};
}

void SdlRenderer::want(const std::vector<ArtUse>& soon) {
    size_t before = tickets_.size();  // a ticket for each piece started, none for one on its way
    prepareFirst(soon, {}, lb_);
    stats_.wantedQueued += tickets_.size() - before;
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

// A draw of texture s in the picture's place c: where the part of the picture s holds lies in it,
// at the scale c shows the picture at (1 for a texture of its own size, whose draw stays a plain
// copy of the same pixels).
SdlRenderer::Command SdlRenderer::aimAt(Command c, const ArtTexture& s) {
    c.texture = s.texture;
    c.serial = s.serial;
    if (s.whole()) return c;
    if (c.w == s.w && c.h == s.h) {
        c.x += s.left;
        c.y += s.top;
        c.w = s.keptW;
        c.h = s.keptH;
        return c;
    }
    const double kx = double(c.w) / s.w, ky = double(c.h) / s.h;
    const int x0 = toPixels(s.left * kx), y0 = toPixels(s.top * ky);
    c.x += x0;
    c.y += y0;
    c.w = std::max(1, toPixels((s.left + s.keptW) * kx) - x0);
    c.h = std::max(1, toPixels((s.top + s.keptH) * ky) - y0);
    return c;
}

void SdlRenderer::drawImage(const Image& image, const Transform& t, double alpha) {
    Rect win = lb_.toWindow(t.apply(Rect{0, 0, image.boxWidth(), image.boxHeight()}));
    // The size is rounded on its own, not from rounded edges, so art moving by fractions of a
    // pixel keeps one texture.
    int pw = toPixels(win.w), ph = toPixels(win.h);
    if (pw <= 0 || ph <= 0 || !visibleInClip(win.x, win.y, win.w, win.h)) return;
    int tw = std::min(pw, kMaxTextureSide), th = std::min(ph, kMaxTextureSide);

    ArtFile& file = art_.file(image.artId(), image.path());
    if (file.broken) return;
    Command cmd;
    cmd.x = toPixels(win.x);
    cmd.y = toPixels(win.y);
    cmd.w = pw;
    cmd.h = ph;
    cmd.alpha = toAlpha(alpha);
    uint64_t place = rectKey(cmd.x, cmd.y, cmd.w, cmd.h);
    auto use = [&](ArtTexture& s) {
        s.lastUsed = frame_;
        commands_.push_back(aimAt(cmd, s));
        shownAt_.push_back({place, {&file, s.w, s.h}});
        ++pictures_;
    };
    ArtTexture* nearest = nullptr;
    double nearestRatio = 0;
    for (auto& s : file.sizes) {
        if (s.w == tw && s.h == th) {
            shownBytes_ += pixelBytes(tw, th);
            use(s);
            return;
        }
        double ratio = double(std::min(s.w, tw)) / std::max(s.w, tw);
        if (!nearest || ratio > nearestRatio) {
            nearest = &s;
            nearestRatio = ratio;
        }
    }
    complete_ = false;
    auto w = std::find_if(file.wanted.begin(), file.wanted.end(),
                          [&](const WantedSize& x) { return x.w == tw && x.h == th; });
    if (w == file.wanted.end()) w = file.wanted.insert(file.wanted.end(), WantedSize{tw, th, 0, 0});
    if (!nearest || settled(*w, tw, th)) {
        queueArt(file, tw, th, 0);
        shownBytes_ += pixelBytes(tw, th);
    }
    if (nearest) {
        ++stats_.stretchedDraws;
        use(*nearest);
        return;
    }
    if (standIn(cmd, place)) return;
    ++stats_.blankDraws;
    ++blanks_;
}

// Nothing of a picture's art is ready. A frame that can be held is held (the screen on show stands,
// whole): the picture drawn in its place last frame may be the leaving screen's, and beside the new
// screen's pictures it would show half of each. A frame that must be drawn keeps that picture in its
// place (a turntable its previous view, a selection its previous picture): the last one drawn there.
// Returns whether it did.
bool SdlRenderer::standIn(const Command& cmd, uint64_t place) {
    if (canHold()) return false;
    auto before = std::find_if(shownBefore_.rbegin(), shownBefore_.rend(), [&](auto& p) { return p.first == place; });
    if (before == shownBefore_.rend()) return false;
    const Shown was = before->second;
    for (auto& s : was.file->sizes)
        if (s.w == was.w && s.h == was.h) {
            ++stats_.heldDraws;
            s.lastUsed = frame_;
            commands_.push_back(aimAt(cmd, s));
            shownAt_.push_back({place, was});
            return true;
        }
    return false;
}

// Whether a frame not whole yet would be held back, the one on screen standing (see holdBack): a
// hold is configured, something is on screen, the window kept its pixels and the moment is not over.
bool SdlRenderer::canHold() const {
    return def_.holdIncompleteMs > 0 && stats_.framesDrawn > 0 && !redraw_ && !holdExpired_;
}

// [SECTION] text

void SdlRenderer::takeTexts() {
    for (auto& r : textThread_.take()) textsArrived_.push_back(std::move(r));
    // Texts become textures whole, as far as the turn's room goes (one at least); the rest wait for the
    // next turn, which comes at once. Texts made before the first frame for its screen do not wait.
    size_t room = uploadRoom(), done = 0;
    for (; done < textsArrived_.size(); ++done) {
        TextRasterThread::Result& r = textsArrived_[done];
        bool early = earlyTickets_.count(r.ticket) > 0;
        if (!early && r.surface && uploadedNow_ > 0 && uploadedNow_ + pixelBytes(r.surface->w, r.surface->h) > room)
            break;
        takeText(r);
    }
    textsArrived_.erase(textsArrived_.begin(), textsArrived_.begin() + long(done));
}

void SdlRenderer::dropTextsArrived() {
    for (auto& r : textsArrived_)
        if (r.surface) SDL_FreeSurface(r.surface);
    textsArrived_.clear();
}

void SdlRenderer::takeText(TextRasterThread::Result& r) {
    if (auto early = earlyTickets_.find(r.ticket); early != earlyTickets_.end()) {
        EarlyText& made = earlyTexts_[early->second];
        earlyTickets_.erase(early);
        made.ticket = 0;
        made.texture = r.surface ? textTexture(r.surface) : nullptr;
        if (made.texture) {
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
            made.w = r.surface->w;
            made.h = r.surface->h;
            ++stats_.textRendered;
        }
        if (r.surface) SDL_FreeSurface(r.surface);
        return;
    }
    auto t = textTickets_.find(r.ticket);
    const TextField* field = t == textTickets_.end() ? nullptr : t->second;
    if (t != textTickets_.end()) textTickets_.erase(t);
    auto e = field ? texts_.find(field) : texts_.end();
    if (e == texts_.end() || e->second.pendingTicket != r.ticket) {  // gone or made again since
        if (r.surface) SDL_FreeSurface(r.surface);
        return;
    }
    TextEntry& entry = e->second;
    entry.pendingTicket = 0;
    entry.contentPending = false;
    SDL_Surface* s = r.surface;
    if (!s) {
        std::string& why = r.error;
        why.insert(std::min(why.find(':'), why.size()), " '" + entry.font + "'");
        traceOnce("font:" + entry.font, "font: " + why);
        freeTexture(entry.texture);
        entry.w = entry.h = 0;
        return;
    }
    SDL_Texture* texture = textTexture(s);
    int w = s->w, h = s->h;
    uploadedNow_ += pixelBytes(w, h);
    SDL_FreeSurface(s);
    if (!texture) return;
    freeTexture(entry.texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entry.texture = texture;
    entry.serial = ++serial_;
    entry.w = w;
    entry.h = h;
    entry.texPx = entry.pendingPx;
    ++stats_.textRendered;
}

// A text's texture. On the software renderer a streaming one, as art's, so a faded text is blended
// from its pixels too (fade_blend.h).
SDL_Texture* SdlRenderer::textTexture(SDL_Surface* s) {
    if (!keepsPixels_ || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s))
        return SDL_CreateTextureFromSurface(target_, s);
    SDL_Texture* t = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) freeTexture(t);
    return t ? t : SDL_CreateTextureFromSurface(target_, s);
}

// A fresh field whose text was made before it (prepareFirst) takes it: the texture, or the ticket
// still on its way. False when none was made for it (or that one failed: it is made again).
bool SdlRenderer::takeEarlyText(TextEntry& e, const TextField& field, const std::string& look) {
    auto it = earlyTexts_.find(look);
    if (it == earlyTexts_.end()) return false;
    EarlyText made = it->second;
    earlyTexts_.erase(it);
    if (made.ticket) {
        earlyTickets_.erase(made.ticket);
        e.pendingTicket = made.ticket;
        e.pendingPx = e.px;
        e.contentPending = true;
        textTickets_[made.ticket] = &field;
        return true;
    }
    if (!made.texture) return false;
    freeTexture(e.texture);
    e.texture = made.texture;
    e.serial = ++serial_;
    e.w = made.w;
    e.h = made.h;
    e.texPx = e.px;
    e.pendingTicket = 0;
    e.contentPending = false;
    return true;
}

// Texts made for the first screen that no field took (it showed other words): dropped once that
// screen is long on.
void SdlRenderer::dropEarlyTexts() {
    for (auto& [look, made] : earlyTexts_) freeTexture(made.texture);
    earlyTexts_.clear();
    earlyTickets_.clear();
}

void SdlRenderer::resolveText(Command& c) {
    auto it = texts_.find(c.field);
    c.kind = Command::Kind::Draw;
    c.texture = nullptr;
    c.serial = 0;
    // A text that shows nothing (outside its clip, not made yet) is one and the same empty command
    // wherever it moves: it neither makes a frame differ nor widens what a frame redraws.
    auto nothing = [&c] { c.x = c.y = c.w = c.h = 0, c.alpha = 0; };
    if (it == texts_.end()) return nothing();
    const TextEntry& e = it->second;
    if (e.pendingTicket) complete_ = false;
    // A text that changed shows its old words until the new ones are made, unless the frame can be
    // held back: then the whole frame waits, never a frame with new pictures beside old words.
    if (e.pendingTicket && (e.contentPending || !e.texture || e.texPx <= 0)) ++blanks_;
    if (!e.texture || e.texPx <= 0 || c.alpha == 0) return nothing();
    double k = double(c.w) / e.texPx;
    double w = e.w * k, h = e.h * k;
    double dx = alignOffset(c.align, c.boxPx, w);
    c.x = toPixels(c.x + dx);
    c.w = toPixels(w);
    c.h = toPixels(h);
    if (!visibleInClip(c.x, c.y, c.w, c.h)) return nothing();
    c.texture = e.texture;
    c.serial = e.serial;
}

void SdlRenderer::drawText(const TextField& field, const Transform& t, double alpha) {
    const TextStyle& st = field.style();
    auto [px, wrapPx] = textSize(field, t, lb_.scale);
    if (px <= 0) return;
    double boxPx = field.boxWidth() * std::abs(t.sx) * lb_.scale;
    Point origin = lb_.toWindow(t.apply(Point{0, 0}));
    uint8_t a = toAlpha(alpha * double(st.color & 0xff) / 255.0);

    auto [it, fresh] = texts_.try_emplace(&field);
    TextEntry& e = it->second;
    e.lastUsed = frame_;
    if (e.alive.expired()) e.alive = field.aliveToken();  // a new field, perhaps at a freed one's address
    // A new field may take the address of a freed one: its serial tells them apart. The same field
    // at the same revision shows the same words, in the style it was made with.
    bool sameContent = !fresh && e.field == field.serial() && e.revision == field.revision();
    bool sameSize = e.px == px && e.wrapPx == wrapPx;
    bool hasTexture = e.texture || e.pendingTicket;
    if (!sameContent || (!sameSize && (!hasTexture || settled(e.wanted, px, wrapPx)))) {
        e.field = field.serial();
        e.revision = field.revision();
        e.text = field.text();
        e.font = st.font;
        e.color = st.color;
        e.align = st.align;
        e.px = px;
        e.wrapPx = wrapPx;
        if (e.text.empty()) {
            freeTexture(e.texture);
            e.w = e.h = 0;
            e.pendingTicket = 0;
            e.contentPending = false;
            return;
        }
        // Made on the text thread (or before the first frame); until it is in, the field keeps
        // showing what it showed.
        if (!fresh || !takeEarlyText(e, field, textLook(st, {px, wrapPx}, e.text))) {
            e.pendingTicket =
                textThread_.start({def_.assetsDir + st.font, px, st.align, st.color >> 8, wrapPx, e.text});
            e.pendingPx = px;
            e.contentPending = !sameContent || e.contentPending;
            textTickets_[e.pendingTicket] = &field;
        }
    } else if (!sameSize) {
        ++stats_.stretchedDraws;
    }
    if (e.text.empty()) return;
    Command cmd;
    cmd.kind = Command::Kind::Text;
    cmd.field = &field;
    cmd.w = px;  // the size it is shown at now; the texture may be of another while a new one settles
    cmd.x = toPixels(origin.x);
    cmd.y = toPixels(origin.y);
    cmd.boxPx = boxPx;
    cmd.align = st.align;
    cmd.alpha = a;
    commands_.push_back(cmd);
}

}  // namespace jt::sdl
