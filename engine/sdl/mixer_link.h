#pragma once
// Where the build links SDL_mixer at its first use rather than with the program (a Linux desktop build
// with JT_MIXER_LINKED_LATE: the library and the dozen it brings are then not loaded before main),
// every Mix_ function the program calls loads it first, once, from any thread. A library that cannot
// be loaded fails the first call the way a missing sound device does: Mix_OpenAudio returns -1 and
// SDL_GetError() says why, and the program goes on without sound.

#include <memory>

namespace jt::sdl {

/// Loads SDL_mixer on a thread of its own from now on, so that the sound device finds it loaded when
/// it opens; the destructor waits for that thread. Nothing to do where the library is linked with the
/// program.
class MixerLoad {
public:
    MixerLoad();
    ~MixerLoad();
    MixerLoad(const MixerLoad&) = delete;
    MixerLoad& operator=(const MixerLoad&) = delete;

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
};

/// Whether SDL_mixer is linked at its first use in this build.
bool mixerLinkedLate();

}  // namespace jt::sdl
