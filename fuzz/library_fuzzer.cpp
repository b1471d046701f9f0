// Feeds arbitrary bytes to the artwork library loader as the one library file of an assets folder that
// holds the real art and fonts, and makes the root symbol of every library that loads.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/diagnostics.h"
#include "library/library.h"

namespace fs = std::filesystem;

namespace {

// A private assets folder: copies of the real art and fonts (copies, not links: the loader refuses
// files that resolve outside the folder), and the input as library/fuzz.xml.
const fs::path& assets() {
    static const fs::path dir = [] {
        const char* real = std::getenv("JT_FUZZ_ASSETS");
        fs::path from = real ? real : "assets";
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("jt-fuzz-library-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "library");
        for (const char* sub : {"art", "fonts"})
            if (fs::exists(from / sub)) fs::copy(from / sub, d / sub, fs::copy_options::recursive);
        std::atexit([] { fs::remove_all(assets()); });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        jt::setMisuseAborts(false);
        jt::setMisuseSink([](const std::string&) {});
        return true;
    }();
    (void)ready;
    {
        std::ofstream out(assets() / "library" / "fuzz.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    jt::lib::Registry registry;
    jt::lib::Fault fault;
    auto library = jt::lib::Library::load(assets(), registry, fault);
    if (!library) {
        if (fault.message().find('\n') != std::string::npos) std::abort();  // the message is one line
        return 0;
    }
    (void)library->make(library->rootClass());
    return 0;
}
