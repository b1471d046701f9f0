#pragma once
// The lesson as the hosts start it: the class registry, the artwork library and the main stage.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/stage.h"
#include "library/library.h"
#include "library/registry.h"

namespace jt::app {

/// Binds every class of the lesson that has code.
void registerLesson(lib::Registry& registry);

struct Lesson {
    lib::Registry registry;
    std::unique_ptr<lib::Library> library;
};

/// Reads the artwork library of an assets folder; null with the fault's message when it is broken.
std::unique_ptr<Lesson> loadLesson(const std::filesystem::path& assets, std::string& error);

/// Hooks the library to the stage and adds the main stage; it runs its first frame at the next turn.
Clip* startLesson(Stage& stage, const Lesson& lesson);

}  // namespace jt::app
