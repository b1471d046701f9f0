#include "engine/sdl/sdl_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/graphics.h"

namespace jt::sdl {
namespace {

struct Outcome {
    int code;
    bool populated;
    bool presented;
    std::string stderrText;
};

// videoDriver null: none named, and no display either.
Outcome run(const char* videoDriver, bool populateSucceeds, bool exitInPopulate = false) {
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    if (videoDriver) {
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    Outcome r{-1, false, false, {}};
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.exitAfterFirstFrame = true;
    config.onFirstPresent = [&] { r.presented = true; };
    testing::internal::CaptureStderr();
    r.code = runWindowed(config, [&](Stage& s) {
        r.populated = true;
        s.addChild(std::make_unique<Image>("art/none.svg", 100, 100));
        s.addChild(std::make_unique<Image>("art/bg/home.svg", 1080, 1920));
        if (exitInPopulate) s.requestExit();
        return populateSucceeds;
    });
    r.stderrText = testing::internal::GetCapturedStderr();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    return r;
}

TEST(RunWindowed, ShowsTheStageAndEndsCleanly) {
    Outcome r = run("dummy", true);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.populated);
    EXPECT_TRUE(r.presented);
    // The trace log is stderr: the missing art's one line, and nothing else.
    EXPECT_EQ(r.stderrText.rfind("art: cannot open 'art/none.svg': ", 0), 0u) << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
}

TEST(RunWindowed, FailedStartUpAndEarlyExitShowNoFrame) {
    Outcome failed = run("dummy", false);
    EXPECT_EQ(failed.code, 1);
    EXPECT_FALSE(failed.presented);
    Outcome exited = run("dummy", true, true);
    EXPECT_EQ(exited.code, 0);
    EXPECT_FALSE(exited.presented);
}

TEST(RunWindowed, WithoutADisplaySaysSoOnceAndFails) {
    Outcome r = run("no-such-driver", true);
    EXPECT_EQ(r.code, 1);
    // The stage is made beside SDL's start, so it may have been populated; nothing is shown.
    EXPECT_FALSE(r.presented);
    EXPECT_EQ(r.stderrText, "jelajah-tubuh: cannot open a window: no-such-driver not available\n");
}

TEST(RunWindowed, WithoutADisplayNeverRunsUnseen) {
    // SDL would fall back to a driver that shows nothing; only a driver named outright is taken.
    Outcome r = run(nullptr, true);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.presented);
    // (The Wayland client library may say something of its own first.)
    EXPECT_NE(r.stderrText.find("jelajah-tubuh: cannot open a window: "), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace jt::sdl
