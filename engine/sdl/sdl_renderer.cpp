#include "engine/sdl/sdl_renderer.h"

#include "engine/sdl/memory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace jt::sdl {
namespace {

// Larger art is rasterised at this size and stretched; nothing on a phone or desktop needs more.
constexpr int kMaxTextureSide = 4096;
// Text not drawn for this many frames is dropped (its field is gone or hidden).
constexpr uint64_t kTextKeepFrames = 90;
// Art made for an earlier window size, not drawn for this many frames while another size of the same
// file is, is released. (Sizes of the same window stay for the budget to weigh: an animation that
// scales a picture to and fro comes back to them.)
constexpr uint64_t kOldSizeFrames = 30;
// Art made into textures per frame, at most (one piece always): uploading is the main thread's work,
// about a millisecond per full 1080 x 1920 picture plus the page faults of its new memory.
constexpr size_t kUploadBytesPerFrame = size_t(6) << 20;
// A frame that asked for new text waits this long for it before drawing what it has.
constexpr double kTextWaitMs = 8;
constexpr size_t kMinBudget = size_t(32) << 20;
// Art shown within this many frames is kept even over the budget.
constexpr uint64_t kRecentFrames = 90;
// Frames during which art the budget dropped is not prepared ahead again.
constexpr uint64_t kEvictedRestFrames = 300;
constexpr int kBudgetScreens = 5;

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

size_t pixelBytes(int w, int h) { return size_t(w) * size_t(h) * 4; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, RendererDef def)
    : target_(target), def_(std::move(def)), pool_(rasterThreads(def_.rasterThreads), def_.onWork),
      textThread_(def_.onWork) {
    keepLargeBlocksSeparate();
    if (!def_.assetsDir.empty() && def_.assetsDir.back() != '/') def_.assetsDir += '/';
    SDL_RendererInfo info{};
    keepsPixels_ = SDL_GetRendererInfo(target_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Bitmap decoders are loaded here, once, so that workers never race to load them.
    IMG_Init(IMG_INIT_PNG);
}

SdlRenderer::~SdlRenderer() {
    for (auto& r : arrived_)
        if (r.surface) SDL_FreeSurface(r.surface);
    for (auto& r : pool_.take())
        if (r.surface) SDL_FreeSurface(r.surface);
    for (auto& r : textThread_.take())
        if (r.surface) SDL_FreeSurface(r.surface);
    dropTextures();
}

void SdlRenderer::dropTextures() {
    for (auto& [path, file] : art_)
        for (auto& s : file.sizes) freeTexture(s.texture);
    // Pieces in progress are dropped on arrival: their file is no longer known.
    art_.clear();
    tickets_.clear();
    shownAt_.clear();
    shownBefore_.clear();
    keepAhead_.clear();
    artBytes_ = 0;
    for (auto& [field, e] : texts_) freeTexture(e.texture);
    texts_.clear();
    textTickets_.clear();
    drawn_.clear();
    redraw_ = true;
}

size_t SdlRenderer::textureBytes() const {
    size_t bytes = artBytes_;
    for (const auto& [field, e] : texts_) bytes += pixelBytes(e.w, e.h);
    return bytes;
}

size_t SdlRenderer::budgetBytes() const {
    if (def_.textureBudgetBytes) return def_.textureBudgetBytes;
    Rect a = lb_.stageArea();
    return std::max(kMinBudget, size_t(kBudgetScreens) * pixelBytes(int(a.w), int(a.h)));
}

void SdlRenderer::traceOnce(const std::string& key, const std::string& line) {
    if (traced_.insert(key).second && def_.trace) def_.trace(line);
}

bool SdlRenderer::workReady() const { return !arrived_.empty() || pool_.ready() || textThread_.ready(); }

size_t SdlRenderer::pendingWork() const { return pool_.pending() + arrived_.size() + textThread_.pending(); }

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
    textQueued_ = false;
    complete_ = true;
    pictures_ = 0;
    shownBytes_ = 0;
    shownBefore_.swap(shownAt_);
    shownAt_.clear();
    takeTexts();
    takeArt();
    Rect a = lb_.stageArea();
    clips_.assign(1, ClipRect{int(a.x), int(a.y), int(a.w), int(a.h)});
    recordClip();
}

bool SdlRenderer::endFrame() {
    if (textQueued_) {
        // Text is quick to make: a frame that asked for some gives it a moment, so a changed text
        // shows at once, but never waits long for it.
        textThread_.wait(kTextWaitMs);
        takeTexts();
    }
    for (Command& c : commands_)
        if (c.kind == Command::Kind::Text) resolveText(c);
    bool same = !redraw_ && commands_ == drawn_;
    if (same) {
        ++stats_.framesSkipped;
        cleanCaches();
        return false;
    }
    // Damage: on a target that keeps its pixels between frames (SDL's software renderer draws into the
    // window's own surface), a frame that differs from the last only in some pictures redraws just the
    // rectangle they cover, old and new places, with everything under and over it there.
    std::optional<SDL_Rect> damage;
    if (!redraw_ && keepsPixels_ && commands_.size() == drawn_.size()) {
        bool partial = true;
        SDL_Rect d{0, 0, 0, 0};
        auto add = [&](const Command& c) {
            SDL_Rect r{c.x, c.y, std::max(c.w, 0), std::max(c.h, 0)};
            if (d.w == 0 || d.h == 0) d = r;
            else SDL_UnionRect(&d, &r, &d);
        };
        for (size_t i = 0; i < commands_.size() && partial; ++i) {
            if (commands_[i] == drawn_[i]) continue;
            if (commands_[i].kind != drawn_[i].kind || commands_[i].kind == Command::Kind::Clip) partial = false;
            add(commands_[i]);
            add(drawn_[i]);
        }
        Rect a = lb_.stageArea();
        SDL_Rect area{int(a.x), int(a.y), int(a.w), int(a.h)};
        SDL_Rect clipped;
        // Worth it only while the damage is well under the whole stage.
        if (partial && SDL_IntersectRect(&d, &area, &clipped) && int64_t(clipped.w) * clipped.h * 2 < int64_t(area.w) * area.h)
            damage = clipped;
    }
    redraw_ = false;
    Rect a = lb_.stageArea();
    ClipRect area{int(a.x), int(a.y), int(a.w), int(a.h)};
    if (damage) {
        SDL_RenderSetClipRect(target_, &*damage);
        SDL_SetRenderDrawColor(target_, 255, 255, 255, 255);
        SDL_RenderFillRect(target_, &*damage);
        ++stats_.partialFrames;
    } else {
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
    }
    for (const Command& c : commands_) {
        SDL_Rect dst{c.x, c.y, c.w, c.h};
        switch (c.kind) {
            case Command::Kind::Clip: {
                dst.w = std::max(c.w, 0);
                dst.h = std::max(c.h, 0);
                SDL_Rect clip = dst;
                if (damage && !SDL_IntersectRect(&dst, &*damage, &clip)) clip = {0, 0, 0, 0};
                if (clip.w <= 0 || clip.h <= 0) clip = {-1, -1, 1, 1};  // nothing: an empty clip means none to SDL
                SDL_RenderSetClipRect(target_, &clip);
                continue;
            }
            case Command::Kind::Fill: {
                if (damage && !SDL_HasIntersection(&dst, &*damage)) continue;
                SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
                uint8_t al = uint8_t((c.rgba & 0xff) * c.alpha / 255);
                SDL_SetRenderDrawColor(target_, uint8_t(c.rgba >> 24), uint8_t(c.rgba >> 16), uint8_t(c.rgba >> 8), al);
                SDL_RenderFillRect(target_, &dst);
                continue;
            }
            case Command::Kind::Text:
            case Command::Kind::Draw:
                if (!c.texture || (damage && !SDL_HasIntersection(&dst, &*damage))) continue;
                SDL_SetTextureAlphaMod(c.texture, c.alpha);
                SDL_RenderCopy(target_, c.texture, nullptr, &dst);
                continue;
        }
    }
    ++stats_.framesDrawn;
    drawn_.swap(commands_);
    commands_.clear();
    cleanCaches();
    return true;
}

double SdlRenderer::alignOffset(Align a, double boxPx, double w) {
    return a == Align::Center ? (boxPx - w) / 2 : a == Align::Right ? boxPx - w : 0;
}

void SdlRenderer::freeArt(ArtTexture& t) {
    artBytes_ -= pixelBytes(t.w, t.h);
    keepAhead_.erase(t.serial);
    freeTexture(t.texture);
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
    // The walk over every file known (thousands, with art prepared ahead) runs once a second, not
    // every frame: what it releases has waited 30 frames already.
    if (frame_ % 30 == 0)
    for (auto& [path, file] : art_) {
        std::erase_if(file.wanted, [&](const WantedSize& w) { return w.lastFrame + 1 < frame_; });
        // Sizes made for an earlier window go once another size of the same art is on screen; the size
        // shown last always stays.
        bool shownNow = std::any_of(file.sizes.begin(), file.sizes.end(), [&](auto& s) { return s.lastUsed == frame_; });
        if (!shownNow) continue;
        for (size_t i = file.sizes.size(); i-- > 0;) {
            ArtTexture& s = file.sizes[i];
            if (s.windowScale != lb_.scale && frame_ - s.lastUsed > kOldSizeFrames && !keepAhead_.count(s.serial)) {
                freeArt(s);
                file.sizes.erase(file.sizes.begin() + long(i));
            }
        }
    }
    while (artBytes_ > budgetBytes()) {
        ArtFile* oldestFile = nullptr;
        size_t oldest = 0;
        for (auto& [path, file] : art_)
            for (size_t i = 0; i < file.sizes.size(); ++i) {
                const ArtTexture& s = file.sizes[i];
                // Pictures shown in the last few seconds stay over the budget: a frame-by-frame
                // animation shows each of its pictures once a loop, and dropping them would have them
                // rasterised again every loop.
                if (frame_ - s.lastUsed < kRecentFrames || keepAhead_.count(s.serial)) continue;
                if (!oldestFile || s.lastUsed < oldestFile->sizes[oldest].lastUsed) {
                    oldestFile = &file;
                    oldest = i;
                }
            }
        if (!oldestFile) break;  // everything over the budget is on screen or prepared for the next one
        oldestFile->evictedAt = frame_;
        freeArt(oldestFile->sizes[oldest]);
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

void SdlRenderer::takeArt() {
    // Finished pieces stay with the pool until the last ones are uploaded, so it can hold back the
    // art it makes ahead rather than pile it up here.
    std::vector<ArtRasterPool::Result> fresh;
    if (arrived_.empty()) fresh = pool_.take();
    // In the order they were asked for, so what is traced does not depend on which worker was quicker.
    std::sort(fresh.begin(), fresh.end(), [](auto& a, auto& b) { return a.ticket < b.ticket; });
    arrived_.insert(arrived_.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    size_t uploaded = 0, used = 0;
    for (; used < arrived_.size() && (used == 0 || uploaded < kUploadBytesPerFrame); ++used) {
        ArtRasterPool::Result& r = arrived_[used];
        auto t = tickets_.find(r.ticket);
        if (t == tickets_.end()) {  // dropped meanwhile (the textures were reset)
            if (r.surface) SDL_FreeSurface(r.surface);
            continue;
        }
        ArtFile& file = *t->second;
        tickets_.erase(t);
        auto p = std::find_if(file.pending.begin(), file.pending.end(), [&](auto& x) { return x.ticket == r.ticket; });
        if (p == file.pending.end()) {
            if (r.surface) SDL_FreeSurface(r.surface);
            continue;
        }
        PendingArt piece = *p;
        file.pending.erase(p);
        SDL_Surface* s = r.surface;
        if (!s) {
            file.broken = true;
            // "cannot open: why" becomes "art: cannot open 'path': why".
            std::string& why = r.error;
            why.insert(std::min(why.find(':'), why.size()), " '" + file.path + "'");
            traceOnce(file.path, "art: " + why);
            continue;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, s);
        SDL_FreeSurface(s);
        if (!texture) {
            traceOnce(file.path + "#texture", "art: cannot make a texture of '" + file.path + "': " + SDL_GetError());
            continue;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        ++stats_.artRasterised;
        uploaded += pixelBytes(piece.w, piece.h);
        artBytes_ += pixelBytes(piece.w, piece.h);
        uint64_t serial = ++serial_;
        file.sizes.push_back({texture, piece.w, piece.h, piece.ahead ? 0 : frame_, serial, lb_.scale});
        if (piece.ahead) keepAhead_.insert(serial);
    }
    arrived_.erase(arrived_.begin(), arrived_.begin() + long(used));
}

void SdlRenderer::prepare(const std::vector<ArtUse>& ahead) {
    for (uint64_t ticket : pool_.drop(1)) {
        auto t = tickets_.find(ticket);
        if (t == tickets_.end()) continue;
        std::erase_if(t->second->pending, [&](auto& p) { return p.ticket == ticket; });
        tickets_.erase(t);
    }
    keepAhead_.clear();
    // Ahead art fills only what the budget has free beside what was shown lately (which it keeps), so
    // nothing made ahead is dropped again to make room for the screen's own pictures.
    size_t budget = budgetBytes();
    size_t recent = shownBytes_;
    for (auto& [path, file] : art_)
        for (auto& s : file.sizes)
            if (s.lastUsed != frame_ && frame_ - s.lastUsed < kRecentFrames) recent += pixelBytes(s.w, s.h);
    size_t room = budget > recent ? budget - recent : 0;
    // Art already made is kept first, then what is missing is made in the room left. On a screen that
    // animates, the distances turn with the playheads every loop: ranked by them alone, art made
    // ahead would be dropped again for the next pictures of the loop and made anew a loop later.
    struct Missing {
        ArtFile* file;
        int w, h, distance;
    };
    std::vector<Missing> missing;
    std::set<std::pair<ArtFile*, std::pair<int, int>>> seen;
    for (const ArtUse& use : ahead) {
        Rect win = lb_.toWindow(use.toStage.apply(Rect{0, 0, use.w, use.h}));
        int tw = std::min(toPixels(win.w), kMaxTextureSide), th = std::min(toPixels(win.h), kMaxTextureSide);
        if (tw <= 0 || th <= 0) continue;
        auto [it, fresh] = art_.try_emplace(use.path);
        ArtFile& file = it->second;
        if (fresh) file.path = use.path;
        if (file.broken || !seen.insert({&file, {tw, th}}).second) continue;
        // Art already made at some size, or on its way, is not made again for ahead: a picture that
        // moves or scales while it waits would otherwise be made anew at every size it passes. The
        // nearest size stands in when it shows, and the exact one is made once it holds still.
        ArtTexture* nearest = nullptr;
        for (auto& s : file.sizes)
            if (!nearest || std::abs(s.w - tw) + std::abs(s.h - th) < std::abs(nearest->w - tw) + std::abs(nearest->h - th))
                nearest = &s;
        if (!nearest) {
            missing.push_back({&file, tw, th, use.distance});
            continue;
        }
        if (nearest->lastUsed == frame_) continue;  // shown now, counted already
        size_t bytes = pixelBytes(nearest->w, nearest->h);
        if (bytes > room) continue;  // a smaller one further on may still fit
        room -= bytes;
        keepAhead_.insert(nearest->serial);
    }
    for (const Missing& m : missing) {
        ArtFile& file = *m.file;
        size_t bytes = pixelBytes(m.w, m.h);
        if (bytes > room) continue;
        room -= bytes;
        // What the budget took lately is not made again ahead: with the screen's own pictures coming
        // and going, the same art would be made and dropped over and over.
        if (!file.pending.empty() || (file.evictedAt && frame_ - file.evictedAt < kEvictedRestFrames)) continue;
        queueArt(file, m.w, m.h, 1 + std::min(m.distance, 1000));
        ++stats_.aheadQueued;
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

    auto [it, fresh] = art_.try_emplace(image.path());
    ArtFile& file = it->second;
    if (fresh) file.path = image.path();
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
        cmd.texture = s.texture;
        cmd.serial = s.serial;
        commands_.push_back(cmd);
        shownAt_[place] = {&file, s.w, s.h};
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
    // Nothing of this art is ready: the picture drawn here last frame stays in its place.
    if (auto before = shownBefore_.find(place); before != shownBefore_.end()) {
        ArtFile* f = before->second.file;
        for (auto& s : f->sizes)
            if (s.w == before->second.w && s.h == before->second.h) {
                ++stats_.heldDraws;
                s.lastUsed = frame_;
                cmd.texture = s.texture;
                cmd.serial = s.serial;
                commands_.push_back(cmd);
                shownAt_[place] = before->second;
                return;
            }
    }
    ++stats_.blankDraws;
}

// [SECTION] text

void SdlRenderer::takeTexts() {
    for (auto& r : textThread_.take()) {
        auto t = textTickets_.find(r.ticket);
        const TextField* field = t == textTickets_.end() ? nullptr : t->second;
        if (t != textTickets_.end()) textTickets_.erase(t);
        auto e = field ? texts_.find(field) : texts_.end();
        if (e == texts_.end() || e->second.pendingTicket != r.ticket) {  // gone or made again since
            if (r.surface) SDL_FreeSurface(r.surface);
            continue;
        }
        TextEntry& entry = e->second;
        entry.pendingTicket = 0;
        SDL_Surface* s = r.surface;
        if (!s) {
            std::string& why = r.error;
            why.insert(std::min(why.find(':'), why.size()), " '" + entry.font + "'");
            traceOnce("font:" + entry.font, "font: " + why);
            freeTexture(entry.texture);
            entry.w = entry.h = 0;
            continue;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, s);
        int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!texture) continue;
        freeTexture(entry.texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        entry.texture = texture;
        entry.serial = ++serial_;
        entry.w = w;
        entry.h = h;
        entry.texPx = entry.pendingPx;
        ++stats_.textRendered;
    }
}

void SdlRenderer::resolveText(Command& c) {
    auto it = texts_.find(c.field);
    c.kind = Command::Kind::Draw;
    c.texture = nullptr;
    c.serial = 0;
    if (it == texts_.end()) return;
    const TextEntry& e = it->second;
    if (e.pendingTicket) complete_ = false;
    if (!e.texture || e.texPx <= 0) return;
    double k = double(c.w) / e.texPx;
    double w = e.w * k, h = e.h * k;
    double dx = alignOffset(c.align, c.boxPx, w);
    c.x = toPixels(c.x + dx);
    c.w = toPixels(w);
    c.h = toPixels(h);
    if (!visibleInClip(c.x, c.y, c.w, c.h)) return;
    c.texture = e.texture;
    c.serial = e.serial;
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
    bool hasTexture = e.texture || e.pendingTicket;
    if (!sameContent || (!sameSize && (!hasTexture || settled(e.wanted, px, wrapPx)))) {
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
            return;
        }
        // Made on the text thread; until it is in, the field keeps showing what it showed.
        e.pendingTicket = textThread_.start({def_.assetsDir + st.font, px, st.align, st.color >> 8, wrapPx, e.text});
        e.pendingPx = px;
        textTickets_[e.pendingTicket] = &field;
        textQueued_ = true;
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
