/*
 * Holds each art file's textures by exact pixel size, with two byte totals: full pictures and the
 * parts kept. Textures must enter through add and leave through release or clear, or the totals
 * drift from what sizes holds.
 */
#include "engine/sdl/art_cache.h"

#include <SDL.h>

namespace jt::sdl {

ArtTexture* ArtFile::exact(int w, int h) {
    return const_cast<ArtTexture*>(static_cast<const ArtFile&>(*this).exact(w, h));
}

const ArtTexture* ArtFile::exact(int w, int h) const {
    for (auto& s : sizes)
        if (s.w == w && s.h == h) return &s;
    return nullptr;
}

ArtFile& ArtCache::file(const std::string& path) {
    auto [it, fresh] = files_.try_emplace(path);
    if (fresh) it->second.path = path;
    return it->second;
}

ArtFile& ArtCache::file(uint32_t artId, const std::string& path) {
    if (artId < byId_.size() && byId_[artId]) return *byId_[artId];
    ArtFile& f = file(path);  // entries of the map keep their address until clear()
    // Numbers index the table directly: number 7 on an empty table makes eight slots, the first
    // seven null.
    if (artId >= byId_.size()) byId_.resize(size_t(artId) + 1, nullptr);
    byId_[artId] = &f;
    return f;
}

ArtTexture& ArtCache::add(ArtFile& file, const ArtTexture& texture) {
    bytes_ += pixelBytes(texture.w, texture.h);
    heldBytes_ += pixelBytes(texture.keptW, texture.keptH);
    return file.sizes.emplace_back(texture);
}

// Later textures move down one place, so after releasing index 1 the old index 2 is at 1.
void ArtCache::release(ArtFile& file, size_t index) {
    ArtTexture& t = file.sizes[index];
    bytes_ -= pixelBytes(t.w, t.h);
    heldBytes_ -= pixelBytes(t.keptW, t.keptH);
    keepAhead.erase(t.serial);
    if (t.texture) SDL_DestroyTexture(t.texture);
    file.sizes.erase(file.sizes.begin() + long(index));
}

void ArtCache::clear() {
    for (auto& [path, file] : files_)
        for (auto& s : file.sizes)
            if (s.texture) SDL_DestroyTexture(s.texture);
    files_.clear();
    // These pointers lead into files_, so they must go with it.
    byId_.clear();
    keepAhead.clear();
    bytes_ = heldBytes_ = 0;
}

}  // namespace jt::sdl
