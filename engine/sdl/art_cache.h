#pragma once
// The art textures the renderer made, by file and pixel size, with the bytes they hold. The renderer
// records and draws with them; the texture budget and the queue of art ahead weigh them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Texture;

namespace jt::sdl {

/// Larger art is rasterised at this size and stretched; nothing on a phone or desktop needs more.
inline constexpr int kMaxTextureSide = 4096;

inline size_t pixelBytes(int w, int h) { return size_t(w) * size_t(h) * 4; }

/// A picture made at w x h. Its texture holds only the rectangle of it that has something to see
/// (keptW x keptH at left, top): the transparent margins around it are drawn by drawing nothing.
struct ArtTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;   ///< the frame it was last drawn in (0: made ahead, not drawn yet)
    uint64_t serial = 0;     ///< tells textures apart, also one made at a freed one's address
    double windowScale = 0;  ///< the letterbox scale it was made under
    int left = 0, top = 0, keptW = 0, keptH = 0;

    bool whole() const { return left == 0 && top == 0 && keptW == w && keptH == h; }
};

/// A size a picture is shown at, and for how many frames in a row it has been.
struct WantedSize {
    int w = 0, h = 0;
    int frames = 0;
    uint64_t lastFrame = 0;
};

/// A piece queued on the raster pool.
struct PendingArt {
    int w = 0, h = 0;
    uint64_t ticket = 0;
    bool ahead = false;  ///< asked for ahead of need, not by a frame
};

struct ArtFile {
    std::string path;
    bool broken = false;
    std::vector<ArtTexture> sizes;
    std::vector<WantedSize> wanted;
    std::vector<PendingArt> pending;
    uint64_t evictedAt = 0;  ///< the frame the budget last took a texture of it

    /// The texture at exactly w x h, or null.
    ArtTexture* exact(int w, int h);
    const ArtTexture* exact(int w, int h) const;
};

class ArtCache {
public:
    ArtCache() = default;
    ~ArtCache() { clear(); }
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    /// The entry of an art file, made on first use.
    ArtFile& file(const std::string& path);
    /// The same by the image's art number (Image::artId), found without hashing the path again.
    ArtFile& file(uint32_t artId, const std::string& path);
    /// Takes a new texture into a file's sizes.
    ArtTexture& add(ArtFile& file, const ArtTexture& texture);
    /// Frees one texture of a file and takes it out of its sizes.
    void release(ArtFile& file, size_t index);
    /// Frees every texture and forgets every file.
    void clear();

    std::unordered_map<std::string, ArtFile>& files() { return files_; }
    const std::unordered_map<std::string, ArtFile>& files() const { return files_; }
    /// Bytes of the pictures the art textures show, margins and all: what the texture budget weighs,
    /// so that cutting the margins lowers memory without changing what the budget keeps.
    size_t bytes() const { return bytes_; }
    /// Bytes the art textures hold.
    size_t heldBytes() const { return heldBytes_; }

    /// Serials of the textures prepared ahead for the screens one step away: the budget keeps them.
    std::unordered_set<uint64_t> keepAhead;

private:
    std::unordered_map<std::string, ArtFile> files_;
    std::vector<ArtFile*> byId_;  // by art number; null where not looked up yet
    size_t bytes_ = 0;
    size_t heldBytes_ = 0;
};

}  // namespace jt::sdl
