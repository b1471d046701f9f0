#pragma once
// Behaviour tests drive the real library and screens through the headless stage.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lesson.h"
#include "app/paths.h"
#include "engine/clip.h"
#include "engine/diagnostics.h"
#include "engine/field.h"
#include "engine/headless/headless.h"

namespace jt::test {

/// What a test may change of the lesson it runs: the assets folder, and classes bound over the lesson's.
struct LessonOptions {
    std::filesystem::path assets = JT_ASSETS_DIR;
    std::function<void(lib::Registry&)> rebind;
};

class LessonTest : public ::testing::Test {
protected:
    LessonTest() : LessonTest(LessonOptions{}) {}
    explicit LessonTest(const LessonOptions& options) : host(options.assets, 7) {
        setMisuseAborts(false);
        lesson = std::make_unique<app::Lesson>();
        app::registerLesson(lesson->registry);
        if (options.rebind) options.rebind(lesson->registry);
        lib::Fault fault;
        lesson->library = lib::Library::load(options.assets, lesson->registry, fault);
        if (lesson->library) {
            main = app::startLesson(host.stage(), *lesson);
        } else {
            ADD_FAILURE() << fault.message();
            lesson.reset();
        }
    }
    ~LessonTest() override { setMisuseAborts(true); }

    /// The object a display path names; fails the test when there is none.
    DisplayObject* at(const std::string& path) {
        std::string error;
        DisplayObject* o = main ? app::resolvePath(*main, path, error) : nullptr;
        if (!o) ADD_FAILURE() << error;
        return o;
    }
    Clip* clip(const std::string& path) { return dynamic_cast<Clip*>(at(path)); }
    bool exists(const std::string& path) {
        std::string error;
        return main && app::resolvePath(*main, path, error) != nullptr;
    }
    std::string section() { return main->currentLabel(); }
    std::string label(const std::string& path) {
        Clip* c = clip(path);
        return c ? c->currentLabel() : "?";
    }
    /// A state field as the scenario runner prints it ("\"mata\"", "null", "1", "true").
    std::string field(const std::string& path, const std::string& name) {
        DisplayObject* o = at(path);
        if (!o) return "?";
        auto v = o->field(name);
        return v ? formatField(*v) : "no field";
    }
    void frames(int n) { host.frames(n); }
    void tap(const std::string& path) {
        DisplayObject* o = at(path);
        ASSERT_TRUE(o && host.tap(o)) << "cannot tap " << path;
    }
    void press(const std::string& path) {
        DisplayObject* o = at(path);
        auto b = o ? o->stageBounds() : std::nullopt;
        ASSERT_TRUE(b) << "cannot press " << path;
        host.stage().pointerMove(b->centre());
        host.stage().pointerDown(b->centre());
    }
    void back() { host.back(); }
    std::vector<std::string> sounds() { return host.audio().takeLog(); }
    std::vector<std::string> trace() { return host.takeTrace(); }
    /// Runs the start-up and waits on the home page, with the sound log and trace emptied.
    void startHome() {
        frames(30);
        sounds();
        trace();
    }
    /// From home, through a menu button, to the sub-screen it leads to (drawer routing included).
    void enterTopic(const std::string& homeButton, const std::string& menuButton) {
        tap("pageHome." + homeButton);
        frames(25);
        tap(menuButton);
        frames(30);
    }

    headless::Host host;
    std::unique_ptr<app::Lesson> lesson;
    Clip* main = nullptr;
};

}  // namespace jt::test
