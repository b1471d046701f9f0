#include "engine/sdl/web_work.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// web/loader.js: false while the file waits to be fetched, which moves it to the front of the queue.
EM_JS(int, jt_web_file_ready, (const char* path),
      { return Module.jtFileReady ? (Module.jtFileReady(UTF8ToString(path)) ? 1 : 0) : 1; });
#endif

namespace jt::sdl {

bool webFileReady(const std::string& path) {
#if defined(__EMSCRIPTEN__)
    return jt_web_file_ready(path.c_str()) != 0;
#else
    (void)path;
    return true;
#endif
}

}  // namespace jt::sdl
