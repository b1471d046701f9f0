// Feeds arbitrary bytes to the artwork library loader as the one library file of an assets folder that
// holds the real art and fonts, and makes the root symbol of every library that loads.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/diagnostics.h"
#include "fuzz/fuzz_assets.h"
#include "library/library.h"

namespace fs = std::filesystem;

namespace {

const fs::path& assets() {
    static const fs::path dir = jt::fuzz::privateAssets("library", {"art", "fonts"});
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        jt::setMisuseAborts(false);
        return true;
    }();
    (void)ready;
    const jt::Diagnostics quiet([](const std::string&) {});
    jt::MisuseScope scope(&quiet);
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
