#pragma once
// The browser's runner (web_host.cpp): what the page's own probes reach.

namespace jt {
class Stage;
}

namespace jt::sdl {

/// The window's stage while the lesson runs in the page; null before it opens and after it ends.
Stage* webStage();

}  // namespace jt::sdl
