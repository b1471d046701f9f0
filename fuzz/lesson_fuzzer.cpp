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
#include "fuzz/fuzz_assets.h"

namespace fs = std::filesystem;

namespace {

const fs::path& assets() {
    static const fs::path dir = jt::fuzz::privateAssets("lesson");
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
