#pragma once
// The browser's file arrival: the page fetches the lesson's files in the background, and every file
// exists from the start, empty until it arrives. Work that would read one not yet here waits.

#include <string>

#include "engine/work_slices.h"

namespace jt::sdl {

/// Whether a file's bytes are here; asking for one not yet here has the page fetch it next. True
/// outside the browser, and for a file the server did not give (it is missing then, as on any
/// computer).
bool webFileReady(const std::string& path);

}  // namespace jt::sdl
