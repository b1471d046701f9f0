/*
 * Writes a stage to a PNG through the SDL renderer, either as a caller hands it over or after the
 * lesson has run for some frames on a headless host made just for the picture.
 */
#include "app/screenshot.h"

#include <iostream>

#include "engine/headless/headless.h"
#include "engine/sdl/sdl_screenshot.h"

namespace jt::app {

bool screenshot(Stage& stage, const std::filesystem::path& assets, const std::string& file, std::string& error) {
    return sdl::renderToPng(stage, assets.string(), file, &error);
}

int screenshotAfter(const Lesson& lesson, const std::filesystem::path& assets, int frames, const std::string& file) {
    headless::Host host(assets);
    startLesson(host.stage(), lesson);
    host.frames(frames);
    std::string error;
    if (!screenshot(host.stage(), assets, file, error)) {
        std::cerr << "jelajah-tubuh: screenshot failed: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace jt::app
