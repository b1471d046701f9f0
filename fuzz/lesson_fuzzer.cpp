// Feeds arbitrary bytes to the artwork library loader with the lesson's registry, as the one library
// file of an assets folder that holds the real art, fonts, sounds and documents; a library that loads
// is started on a headless stage, run for a few frames and tapped.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/lesson.h"
#include "engine/diagnostics.h"
#include "engine/headless/headless.h"

namespace fs = std::filesystem;

namespace {

// A private copy of the assets without their library (copies, not links: the loader refuses files
// that resolve outside the folder); the input becomes library/fuzz.xml.
const fs::path& assets() {
    static const fs::path dir = [] {
        const char* real = std::getenv("JT_FUZZ_ASSETS");
        fs::path from = real ? real : "assets";
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("jt-fuzz-lesson-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "library");
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().filename() != "library") fs::copy(e.path(), d / e.path().filename(), fs::copy_options::recursive);
        std::atexit([] { fs::remove_all(assets()); });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        jt::setMisuseAborts(false);
        return true;
    }();
    (void)ready;
    {
        std::ofstream out(assets() / "library" / "fuzz.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::string error;
    auto lesson = jt::app::loadLesson(assets(), error);
    if (!lesson) {
        if (error.find('\n') != std::string::npos) std::abort();  // the message is one line
        return 0;
    }
    jt::headless::Host host(assets());
    jt::app::startLesson(host.stage(), *lesson);
    host.frames(3);
    for (double y : {300.0, 960.0, 1600.0}) {
        host.tapAt({540, y});
        host.frames(2);
    }
    host.back();
    host.frames(3);
    return 0;
}
