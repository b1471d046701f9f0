#pragma once
// A private assets folder for one fuzzer process: copies of the real assets (copies, not links: the
// loader refuses files that resolve outside the folder) with an empty library/ for the input.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace jt::fuzz {

/// Makes the folder once per call and removes it at exit. `only` names the entries to copy from the
/// real assets (JT_FUZZ_ASSETS, else "assets"); empty copies every entry but library/.
inline std::filesystem::path privateAssets(const std::string& tag, const std::vector<std::string>& only = {}) {
    namespace fs = std::filesystem;
    static std::vector<fs::path> made;
    const char* real = std::getenv("JT_FUZZ_ASSETS");
    fs::path from = real ? real : "assets";
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("jt-fuzz-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d / "library");
    if (only.empty()) {
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().filename() != "library")
                fs::copy(e.path(), d / e.path().filename(), fs::copy_options::recursive);
    } else {
        for (const std::string& sub : only)
            if (fs::exists(from / sub)) fs::copy(from / sub, d / sub, fs::copy_options::recursive);
    }
    if (made.empty())
        std::atexit([] {
            for (const fs::path& p : made) fs::remove_all(p);
        });
    made.push_back(d);
    return d;
}

}  // namespace jt::fuzz
