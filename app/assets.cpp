/*
 * Chooses the assets folder from facts handed in by the caller and explains in words why a folder
 * will not do. The file system queries take an error_code, so a missing or unreadable folder
 * counts as a "no" and does not throw.
 */
#include "app/assets.h"

namespace fs = std::filesystem;

namespace jt::app {
namespace {

bool holdsLibrary(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "library", ec);
}

// Compares the folders themselves, not their spelling, so a symlink to the build folder matches.
bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

}  // namespace

AssetSearch findAssets(const std::string& given, const AssetPlaces& places) {
    AssetSearch s;
    if (!given.empty()) {
        s.folder = given;
        s.looked.push_back(given);
        return s;
    }
    if (!places.executable.empty()) {
        // For /opt/bin/prog this gives /opt/share/jelajah-tubuh/assets.
        fs::path installed = (places.executable.parent_path() / kInstalledAssets).lexically_normal();
        s.looked.push_back(installed);
        if (holdsLibrary(installed)) {
            s.folder = installed;
            return s;
        }
        if (sameFolder(places.executable.parent_path(), places.buildDir)) {
            s.looked.push_back(places.sourceAssets);
            if (holdsLibrary(places.sourceAssets)) s.folder = places.sourceAssets;
        }
    }
    return s;
}

std::string checkAssetsFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return "no assets folder at '" + folder.string() + "'";
    if (!fs::is_directory(folder, ec)) return "'" + folder.string() + "' is not a folder";
    if (!fs::is_directory(folder / "library", ec))
        return "'" + folder.string() + "' is not an assets folder: it has no library/ folder";
    return "";
}

fs::path runningExecutable(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    // A bare name without a slash would be resolved against the working directory, so it is not
    // tried.
    if (argv0 && fs::path(argv0).has_parent_path()) {
        fs::path p = fs::canonical(argv0, ec);
        if (!ec) return p;
    }
    return {};
}

}  // namespace jt::app
