#include "engine/sdl/sdl_app.h"

#include "engine/sdl/frame_loop.h"

namespace jt::sdl {

int runWindowed(const AppConfig& config, const std::function<bool(Stage&)>& populate) {
    FrameLoop loop(config);
    if (!loop.open(populate)) return 1;
    while (loop.step()) loop.waitUntilDue();
    return 0;
}

}  // namespace jt::sdl
