#pragma once
// Asset files through SDL's RWops: a file inside an Android package's assets, a checked regular
// file elsewhere. Every asset the program reads (documents, the library, art, sounds, fonts) comes
// through here.

#include <string>

#include "engine/files.h"

struct SDL_RWops;

namespace jt::sdl {

/// Opens an asset: on Android through SDL (the package's assets), elsewhere after the checks of
/// openAssetFile (a regular file within assetLimit(kind)). Null with one line in *error. The caller
/// closes it; a read from it should still stop at assetLimit(kind).
SDL_RWops* openAsset(const std::string& path, AssetKind kind, std::string* error);

/// Reads an asset whole through openAsset, never more than assetLimit(kind) bytes; the reader the
/// SDL host installs with installAssetReader().
bool readAssetRW(const std::string& path, AssetKind kind, std::string* data, std::string* error);

}  // namespace jt::sdl
