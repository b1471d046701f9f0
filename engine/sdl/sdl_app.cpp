#include "engine/sdl/sdl_app.h"

#include "engine/sdl/frame_loop.h"

namespace jt::sdl {

#if !defined(__EMSCRIPTEN__)  // the browser's runner is in web_host.cpp
int runWindowed(const AppConfig& config, const std::function<bool(Stage&)>& populate) {
    FrameLoop loop(config);
    if (!loop.open(populate)) return 1;
    while (loop.step()) loop.waitUntilDue();
    return 0;
}
#endif

}  // namespace jt::sdl
