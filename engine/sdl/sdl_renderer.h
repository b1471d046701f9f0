#pragma once
// The SDL renderer backend: draws the display tree into an SDL_Renderer through a letterbox.
//
// Art is rasterised at the size it is shown in window pixels and cached as textures keyed by
// (file, pixel size), so nearly every draw is a 1:1 copy, the only fast path of SDL's software
// renderer. A size that changes from frame to frame (a scale animation, a window being resized) is
// drawn from the nearest texture already made, stretched, and rasterised anew only once it has held
// for a few frames. Text is cached per field and rebuilt only when its text, style or pixel size
// changes, with the same settling rule for size.
//
// Nothing waits for rasterising: art is made on a pool of workers and text on a thread of its own,
// and a frame draws what is ready. Until a picture is ready its place shows the same art at another
// size; with none, a frame that can be held is held (holdIncompleteMs: the screen on show stands
// until the new one is whole), and one that must be drawn shows the picture drawn last frame in the
// same rectangle (a turntable keeps its previous view, a selection its previous picture), or nothing.
// prepare() makes the art a screen can show next ahead of need, on the same workers, after what is
// shown now.
//
// A frame is recorded first; endFrame() draws it only when it differs from the frame drawn last
// (or the window asked for a redraw), so a still screen costs no drawing and no presenting. On a
// target that keeps its pixels (the software renderer), a frame where only some pictures changed is
// redrawn only in the rectangle they cover.
//
// Textures are held to a budget sized to the window (texture_budget.h); the art ahead is chosen in
// ahead_queue.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/graphics.h"
#include "engine/render.h"
#include "engine/sdl/art_cache.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/raster.h"
#include "engine/sdl/texture_budget.h"
#include "engine/weak_ref.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace jt::sdl {

struct RendererDef {
    std::string assetsDir = "assets";               ///< art and font paths are relative to it
    std::function<void(const std::string&)> trace;  ///< one line per missing, broken or refused file
    size_t textureBudgetBytes = 0;                  ///< 0: sized to the window (see budgetBytes())
    int settleFrames = 3;                           ///< frames a new size must hold before it is rasterised
    unsigned rasterThreads = 0;                     ///< workers for art; 0: one per core but one, at most 8
    std::function<void()> onWork = {};              ///< called on a worker when art or text is done
    /// Art copied into textures per frame, at most (one band of rows always): uploading is the main
    /// thread's work, a millisecond or more per megabyte with the page faults of its new memory. A
    /// bigger piece is copied a band of rows a frame and shows once all of it is in.
    size_t uploadBytesPerFrame = size_t(2) << 20;
    /// A frame where some picture or text has nothing ready to show is not drawn for up to this long:
    /// the frame on screen stands until the new one is whole (0: never held). The very first frame is
    /// drawn plain instead (fills only), never with part of its art.
    double holdIncompleteMs = 0;
    /// On the software renderer, art and text to see through are blended by our own loops
    /// (fade_blend.h: the same pixels as SDL's, in a third of its time); false: by SDL.
    bool ownBlending = true;
    /// The surface a software renderer made by SDL_CreateSoftwareRenderer draws into (a window's
    /// renderer finds its own); without it such a renderer leaves blending to SDL.
    SDL_Surface* surface = nullptr;
};

/// Counters for tests and benchmarks.
struct RendererStats {
    uint64_t artRasterised = 0;   ///< art textures made (first sight, settled resize, ahead of need)
    uint64_t artMadeAgain = 0;    ///< of which of a file the texture budget had released a texture of
    uint64_t textRendered = 0;    ///< text textures made
    uint64_t stretchedDraws = 0;  ///< draws from a texture of another size while a new size settles or is made
    uint64_t heldDraws = 0;       ///< draws of the previous picture in a place whose new one is not ready
    uint64_t blankDraws = 0;      ///< pictures not drawn at all because nothing was ready for them
    uint64_t framesDrawn = 0;     ///< frames endFrame() drew
    uint64_t framesSkipped = 0;   ///< frames endFrame() left alone, unchanged
    uint64_t partialFrames = 0;   ///< frames drawn only in the rectangle that changed
    uint64_t aheadQueued = 0;     ///< pieces of art queued by prepare()
    uint64_t wantedQueued = 0;    ///< pieces of art queued by want()
    uint64_t heldFrames = 0;      ///< frames endFrame() did not draw because they were not whole yet
    uint64_t plainFrames = 0;     ///< first frames drawn with their fills only, their art not ready
    uint64_t layersMade = 0;      ///< layers made of what lies under an animation (see drawOverLayer)
    uint64_t layerFrames = 0;     ///< frames drawn as such a layer plus what changed above it
    uint64_t opaqueArt = 0;       ///< art textures with no pixel to see through, copied, not blended
    uint64_t fadesBlended = 0;    ///< pictures drawn at an alpha below 255 by our own loop, not SDL's
    uint64_t blendedOver = 0;     ///< pictures to see through drawn at full alpha by our own loop, not SDL's
    uint64_t texturesReset = 0;   ///< times every texture was forgotten (dropTextures)
};

class SdlRenderer : public Renderer {
public:
    /// Draws into target (not owned).
    SdlRenderer(SDL_Renderer* target, RendererDef def);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Takes the art and text finished since the last frame and starts recording a frame shown through
    /// letterbox: the stage area white, the bars black.
    void beginFrame(const Letterbox& letterbox);
    /// Draws the recorded frame, unless it is the same as the last one drawn and nothing asked for a
    /// redraw; then drops textures over the budget. Does not present. Returns whether it drew (the
    /// caller presents then).
    bool endFrame();
    /// The next endFrame() draws even an unchanged frame (the window lost its pixels).
    void invalidate() { redraw_ = true; }
    /// Forgets every texture (the render device was reset); art and text are made again when drawn.
    void dropTextures();

    /// Queues art that may be shown next (hidden pictures, other frames of the clips on stage), nearest
    /// first, as far as the budget leaves room after what the last frame showed; pieces queued by an
    /// earlier call and not started yet are dropped. Uses the last frame's letterbox.
    void prepare(const std::vector<ArtUse>& ahead);
    /// Before the first frame: queues the art the first screen places, at the sizes it takes through
    /// letterbox, as the frame showing it would (not as art ahead: all of it at once, first), and its
    /// texts (fields made from its placements): a field of the stage that shows the same words in the
    /// same style at the same size takes the one made here as its own.
    void prepareFirst(const std::vector<ArtUse>& first, const std::vector<TextUse>& texts, const Letterbox& letterbox);
    /// Whether every picture of the list has its texture at the size this window shows it (one that
    /// cannot be read counts: nothing more will come of it).
    bool madeAll(const std::vector<ArtUse>& art) const;

    /// Makes now, as if they were drawn, pictures about to be shown (the other views of a model the
    /// pupil has taken hold of): beyond the room prepare() has, before any art ahead. Uses the last
    /// frame's letterbox.
    void want(const std::vector<ArtUse>& soon);

    /// Whether finished art or text waits to be taken: a new frame may show more than the last.
    bool workReady() const;
    /// Whether finished art or text waits to be copied into textures, a band a frame: the next frame is
    /// due now.
    bool uploading() const { return !arrived_.empty() || !textsArrived_.empty() || drawNext_; }
    /// Whether the last recorded frame showed every picture and text at its own size.
    bool complete() const { return complete_; }
    /// Whether the last drawn frame redrew only a rectangle of the window (the rest kept its pixels),
    /// and which, into *out; false when it redrew the whole window.
    bool lastDamage(SDL_Rect* out) const;
    /// Whether the last endFrame() held its frame back, not whole yet, leaving the one on screen.
    bool held() const { return held_; }
    /// Pictures (art, not fills or text) the last recorded frame showed.
    size_t picturesShown() const { return pictures_; }
    /// Art and text queued or in progress.
    size_t pendingWork() const;
    /// Blocks until everything queued is done (for pictures taken without a window, and tests).
    void finishWork();

    void drawImage(const Image& image, const Transform& t, double alpha) override;
    void drawText(const TextField& text, const Transform& t, double alpha) override;
    void drawFill(const Fill& fill, const Transform& t, double alpha) override;
    void pushClip(const Rect& stageRect) override;
    void popClip() override;

    const RendererStats& stats() const { return stats_; }
    /// Bytes held by art and text textures now.
    size_t textureBytes() const;
    /// Bytes held by text textures now (the texture budget holds them beside the art).
    size_t textBytes() const;
    /// The texture budget, for art and the text beside it: as given, or five stage areas of the
    /// window in ARGB pixels (the screen shown and the screens one step away), at least 32 MB.
    size_t budgetBytes() const;

private:
    struct ClipRect {
        int x, y, w, h;
        bool empty() const { return w <= 0 || h <= 0; }
    };
    struct TextEntry {
        // What the field asks for now.
        uint64_t field = 0;  // the field's serial: another field may come to its address
        uint64_t revision = 0;
        std::string text, font;
        uint32_t color = 0;
        Align align = Align::Left;
        int px = 0, wrapPx = 0;
        WantedSize wanted;
        // The texture shown: made at texPx, perhaps for an older content while a new one is made.
        SDL_Texture* texture = nullptr;
        uint64_t serial = 0;
        int w = 0, h = 0, texPx = 0;
        uint64_t pendingTicket = 0;
        int pendingPx = 0;
        bool contentPending = false;  // the text on its way has other words than the texture shown
        uint64_t lastUsed = 0;
        LifeToken alive;  // the field's: once it is removed its text can never be drawn again
    };
    // A text made before the field that shows it (prepareFirst), by what it looks like.
    struct EarlyText {
        uint64_t ticket = 0;  // on its way, or
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    struct Command {
        enum class Kind { Draw, Clip, Text, Fill } kind = Kind::Draw;
        uint32_t rgba = 0;                 ///< Fill: the colour
        SDL_Texture* texture = nullptr;    ///< Draw: the texture
        uint64_t serial = 0;               ///< Draw: the texture's serial, which tells frames apart
        const TextField* field = nullptr;  ///< Text: resolved into a Draw once this frame's text is in
        int x = 0, y = 0, w = 0, h = 0;    ///< Draw, Fill: destination; Clip: the clip rectangle; Text: origin
        double boxPx = 0;                  ///< Text: box width, to align the texture in
        Align align = Align::Left;         ///< Text
        uint8_t alpha = 255;
        bool operator==(const Command& o) const {
            return kind == o.kind && rgba == o.rgba && serial == o.serial && x == o.x && y == o.y && w == o.w &&
                   h == o.h && alpha == o.alpha;
        }
    };
    // A finished piece being copied into its texture, a band of rows per frame.
    struct Upload {
        ArtRasterPool::Result result;
        SDL_Texture* texture = nullptr;
        int rows = 0;     // rows copied so far
        int bandTop = 0;  // the row the band in result.surface starts at (the rows above are in)
    };
    struct Shown {
        ArtFile* file;
        int w, h;
    };
    // What lies under an animation in the rectangle it redraws: the commands below its first changed
    // one, drawn once into a texture of the window's pixel format.
    struct UnderLayer {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // window pixels it covers
        std::vector<Command> under;      // the commands it holds: the frame's first under.size()
    };

    bool settled(WantedSize& w, int pw, int ph);
    void queueArt(ArtFile& file, int pw, int ph, int priority);
    void takeArt();
    void takeTexts();
    void takeText(TextRasterThread::Result& r);
    void dropTextsArrived();
    SDL_Texture* textTexture(SDL_Surface* s);
    bool takeEarlyText(TextEntry& e, const TextField& field, const std::string& look);
    void dropEarlyTexts();
    void resolveText(Command& c);
    void cleanCaches();
    bool textGone(const TextEntry& e) const;
    void resolveTexts();
    bool holdBack();
    std::optional<SDL_Rect> findDamage() const;
    void clearTarget(const std::optional<SDL_Rect>& damage);
    void playCommands(const std::optional<SDL_Rect>& damage, size_t from = 0, size_t to = SIZE_MAX, int dx = 0,
                      int dy = 0);
    SDL_Surface* blendTarget() const;
    static std::pair<int, int> sizeShown(const ArtUse& use, const Letterbox& letterbox);
    bool blendByOurLoop(const Command& c, const SDL_Rect& dst, const SDL_Rect& clip, SDL_Surface* into);
    size_t firstChange() const;
    bool drawOverLayer(const SDL_Rect& damage);
    bool makeLayer(const SDL_Rect& r, size_t under);
    void dropLayer();
    static Command aimAt(Command c, const ArtTexture& s);
    bool uploadArt(Upload& upload, size_t& room);
    bool uploadRows(Upload& upload, size_t& room);
    size_t uploadRoom() const;
    void uploadArrived(size_t room, bool aheadToo);
    void uploadSpare();
    bool madeAhead(const Upload& upload) const;
    bool standIn(const Command& cmd, uint64_t place);
    bool canHold() const;
    void dropUploads();
    void recordClip();
    bool visibleInClip(double x, double y, double w, double h) const;
    void traceOnce(const std::string& key, const std::string& line);
    static double alignOffset(Align a, double boxPx, double w);
    static uint64_t rectKey(int x, int y, int w, int h);

    SDL_Renderer* target_;
    RendererDef def_;
    Letterbox lb_;
    uint64_t frame_ = 0;
    uint64_t serial_ = 0;
    bool redraw_ = true;
    int lastDamage_[4] = {0, 0, 0, 0};  // x, y, w, h of the last partial frame; w 0 for a whole one
    bool keepsPixels_ = false;          // the target keeps its pixels between frames (software renderer)
    bool complete_ = true;
    size_t blanks_ = 0;         // pictures and texts of the recorded frame with nothing to show yet
    bool held_ = false;         // the last frame was held back
    bool drawNext_ = false;     // held back only to be drawn in the next frame, its uploads done
    bool deferredBefore_ = false;  // the frame before was held back only for that
    bool wholeLast_ = false;    // the last frame drawn was redrawn whole, not in a rectangle
    bool shownWhole_ = false;   // a frame with all its pictures and texts has been drawn
    bool shownArt_ = false;     // such a frame with at least one picture
    size_t uploadedNow_ = 0;    // bytes copied into textures for this frame
    bool holdExpired_ = false;  // held too long: frames are drawn as they are until one is whole
    double holdingSince_ = 0;   // when the frames began to be held back
    size_t pictures_ = 0;
    size_t shownBytes_ = 0;
    std::vector<ClipRect> clips_;
    std::vector<Command> commands_, drawn_;
    UnderLayer layer_;
    size_t lastFirst_ = SIZE_MAX;      // the first changed command of the last frame, when it was partial
    ClipRect prevDamage_{0, 0, 0, 0};  // the damage of that frame
    ArtCache art_;
    TextureBudget budget_;
    std::unordered_map<uint64_t, ArtFile*> tickets_;
    std::vector<Upload> arrived_;                                // finished, not all in textures yet
    std::vector<TextRasterThread::Result> textsArrived_;         // finished texts, not textures yet
    // What each window rectangle showed (rectKey), this frame and the last, in drawing order.
    std::vector<std::pair<uint64_t, Shown>> shownAt_, shownBefore_;
    std::unordered_map<const TextField*, TextEntry> texts_;
    std::unordered_map<uint64_t, const TextField*> textTickets_;
    std::unordered_map<std::string, EarlyText> earlyTexts_;  // by textLook()
    std::unordered_map<uint64_t, std::string> earlyTickets_;
    std::unordered_set<std::string> traced_;
    RendererStats stats_;
    ArtRasterPool pool_;
    TextRasterThread textThread_;
};

}  // namespace jt::sdl
