/*
 * Joins the lesson's parts: the classes are registered first, the library is loaded against that
 * registry, and the stage then makes its clips from the library. A failed load hands back the
 * fault's text and no lesson.
 */
#include "app/lesson.h"

#include "engine/focus.h"
#include "nav/register.h"
#include "pages/register.h"
#include "panels/register.h"
#include "quiz/register.h"
#include "screen/focus_rule.h"
#include "shell/register.h"

namespace jt::app {

void registerLesson(lib::Registry& registry) {
    shell::registerClasses(registry);
    nav::registerClasses(registry);
    panels::registerClasses(registry);
    pages::registerClasses(registry);
    quiz::registerClasses(registry);
}

std::unique_ptr<Lesson> loadLesson(const std::filesystem::path& assets, std::string& error) {
    auto lesson = std::make_unique<Lesson>();
    registerLesson(lesson->registry);
    lib::Fault fault;
    lesson->library = lib::Library::load(assets, lesson->registry, fault);
    if (!lesson->library) {
        error = fault.message();
        return nullptr;
    }
    return lesson;
}

Clip* startLesson(Stage& stage, const Lesson& lesson) {
    const lib::Library* library = lesson.library.get();
    // The maker keeps a bare pointer to the library, so the lesson must outlive the stage's use of
    // it. It must be set before the root clip is made.
    stage.setMaker([library](const std::string& cls) { return library->make(cls); });
    auto main = stage.make(library->rootClass());
    main->setName("main");
    auto* added = static_cast<Clip*>(stage.addChild(std::move(main)));
    // Above everything: the keyboard's focus ring (Tab, Shift+Tab, Enter, Space).
    stage.addChild(std::make_unique<FocusRing>(FocusDef{.isButton = screen::isFocusableButton}));
    return added;
}

}  // namespace jt::app
