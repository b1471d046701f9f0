#include "engine/sdl/memory.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace jt::sdl {

void keepLargeBlocksSeparate() {
#if defined(__GLIBC__)
    static const bool done = mallopt(M_MMAP_THRESHOLD, 64 * 1024) != 0 && mallopt(M_ARENA_MAX, 2) != 0;
    (void)done;
#endif
}

}  // namespace jt::sdl
