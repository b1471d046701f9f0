#pragma once
// Screenshots of the stage: 1080 x 1920 PNGs drawn offscreen by the software renderer.

#include <filesystem>
#include <string>

#include "app/lesson.h"
#include "engine/stage.h"

namespace jt::app {

/// Renders the stage as it stands into a PNG file; false with the reason when it cannot.
bool screenshot(Stage& stage, const std::filesystem::path& assets, const std::string& file, std::string& error);

/// Starts the lesson headless, lets frames pass and writes a screenshot; returns the exit status.
int screenshotAfter(const Lesson& lesson, const std::filesystem::path& assets, int frames, const std::string& file);

}  // namespace jt::app
