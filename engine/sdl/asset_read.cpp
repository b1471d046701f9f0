/*
 * Opens assets through SDL and reads them whole, refusing those over their kind's limit. The size
 * is checked at opening where it is known, and the bytes are counted again while reading.
 */
#include "engine/sdl/asset_read.h"

#include <algorithm>

#include <SDL.h>

namespace jt::sdl {

SDL_RWops* openAsset(const std::string& path, AssetKind kind, std::string* error) {
#ifdef __ANDROID__
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        *error = SDL_GetError();
        return nullptr;
    }
    Sint64 size = SDL_RWsize(rw);
    // An unknown size is negative and passes here, so readers must count for themselves.
    if (size > Sint64(assetLimit(kind))) {
        SDL_RWclose(rw);
        *error = oversizeMessage(double(size), kind);
        return nullptr;
    }
    return rw;
#else
    std::FILE* f = openAssetFile(path, kind, error);
    if (!f) return nullptr;
    // SDL_TRUE makes closing rw close f too; if this call fails, f is still ours to close.
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) {
        std::fclose(f);
        *error = SDL_GetError();
    }
    return rw;
#endif
}

bool readAssetRW(const std::string& path, AssetKind kind, std::string* data, std::string* error) {
    data->clear();
    SDL_RWops* rw = openAsset(path, kind, error);
    if (!rw) return false;
    size_t limit = assetLimit(kind);
    // Room for the whole file at once when its size is known, rather than growing piece by piece.
    if (Sint64 size = SDL_RWsize(rw); size > 0) data->reserve(size_t(std::min<Uint64>(Uint64(size), limit + 1)));
    char buf[64 * 1024];
    size_t n = 0;
    while (data->size() <= limit && (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) data->append(buf, n);
    SDL_RWclose(rw);
    // Exactly limit bytes pass; one more fails, and the partial data is dropped.
    if (data->size() <= limit) return true;
    *error = oversizeMessage(double(data->size()), kind);
    data->clear();
    return false;
}

}  // namespace jt::sdl
