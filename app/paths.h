#pragma once
// Display paths: segments joined by ".", each an instance name or "@Class" (the first descendant of
// that class in display order, depth first, lower layers first); "stage" is the main stage.

#include <string>

#include "engine/display_object.h"

namespace jt::app {

/// The object a path names from the main stage, or null with a message saying which segment failed.
DisplayObject* resolvePath(DisplayObject& mainStage, const std::string& path, std::string& error);

}  // namespace jt::app
