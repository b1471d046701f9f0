#pragma once
// Where the lesson's assets are: the one place that decides which folder every asset read is made
// relative to (the library, the art, the fonts, the sounds and data.xml).

#include <filesystem>
#include <string>
#include <vector>

namespace jt::app {

/// Facts about the running program that the search needs, kept apart so the search can be tested.
struct AssetPlaces {
    std::filesystem::path executable;    ///< the program's own file, symlinks resolved; empty if unknown
    std::filesystem::path buildDir;      ///< the build folder the program was built in
    std::filesystem::path sourceAssets;  ///< the source tree's assets/ of that build
};

struct AssetSearch {
    std::filesystem::path folder;               ///< the chosen folder; empty when none was found
    std::vector<std::filesystem::path> looked;  ///< every folder looked at, in order
};

/// The folder of the installed layout, relative to the program's folder.
inline const std::filesystem::path kInstalledAssets =
    std::filesystem::path("..") / "share" / "jelajah-tubuh" / "assets";

/// The assets folder: `given` when not empty (whether or not it exists, so the message names it);
/// else <program folder>/../share/jelajah-tubuh/assets when it holds a library; else the source tree's
/// assets/ when the program lives in its own build folder. Never the current working directory.
AssetSearch findAssets(const std::string& given, const AssetPlaces& places);

/// "" when `folder` looks like an assets folder (it has a library/ folder), else a one-line reason
/// naming the folder.
std::string checkAssetsFolder(const std::filesystem::path& folder);

/// The running program's file, from the system, or from argv0 when the system does not say.
std::filesystem::path runningExecutable(const char* argv0);

}  // namespace jt::app
