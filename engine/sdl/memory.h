#pragma once
// How the SDL backends ask the C library for memory.

namespace jt::sdl {

/// Pictures and decoded sounds come and go in blocks of megabytes, made on worker threads and freed on
/// the main thread. By default glibc soon serves blocks that large from its heaps (one per thread),
/// which keep what was freed: a tour of every screen would hold twice the memory its textures and
/// sounds need, and grow with every visit. This makes blocks from 64 KB up mapped and unmapped on
/// their own. The small blocks of the worker threads share two heaps, not one a thread, each with
/// free room of its own. Does nothing on other C libraries; calling it again changes nothing.
void keepLargeBlocksSeparate();

}  // namespace jt::sdl
