#include "engine/sdl/mixer_link.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <thread>

#if defined(JT_MIXER_LINKED_LATE)
#include <dlfcn.h>

#include <mutex>
#include <string>
#endif

namespace jt::sdl {

#if defined(JT_MIXER_LINKED_LATE)

namespace {

// Every function of the library the program calls, found once in the library loaded by its soname
// (the dynamic linker's own search, as for a library linked with the program).
#define JT_MIXER_FUNCTIONS(X)                                                                               \
    X(Linked_Version) X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(Volume) \
    X(PlayChannelTimed) X(Playing) X(HaltChannel) X(Pause) X(Resume) X(HookMusic) X(RegisterEffect)         \
    X(UnregisterAllEffects) X(LoadWAV_RW) X(QuickLoad_RAW) X(FreeChunk)

struct Mixer {
#define JT_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    JT_MIXER_FUNCTIONS(JT_MIXER_POINTER)
#undef JT_MIXER_POINTER
};

struct Link {
    std::once_flag once;
    Mixer mixer;
    bool loaded = false;
    std::string why;  // when not loaded
};

Link& link() {
    static Link l;
    return l;
}

void load(Link& l) {
    // RTLD_NOW: a library that lacks a function fails here, not in the middle of a sound.
    void* lib = dlopen(JT_MIXER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        l.why = std::string("cannot load " JT_MIXER_SONAME ": ") + (e ? e : "unknown error");
        return;
    }
    bool all = true;
#define JT_MIXER_FIND(name)                                                                  \
    l.mixer.name = reinterpret_cast<decltype(&::Mix_##name)>(dlsym(lib, "Mix_" #name)); \
    if (!l.mixer.name) all = false;
    JT_MIXER_FUNCTIONS(JT_MIXER_FIND)
#undef JT_MIXER_FIND
    const SDL_version* v = all ? l.mixer.Linked_Version() : nullptr;
    if (!v || v->major != SDL_MIXER_MAJOR_VERSION) {
        l.why = JT_MIXER_SONAME " is not the SDL_mixer " SDL_STRINGIFY_ARG(SDL_MIXER_MAJOR_VERSION) " the program was built for";
        dlclose(lib);
        return;
    }
    l.loaded = true;  // kept to the end of the process, as a linked library is
}

// The library's functions, loading them on first use; null (and SDL's error set) when it cannot be.
const Mixer* mixer() {
    Link& l = link();
    std::call_once(l.once, load, l);
    if (l.loaded) return &l.mixer;
    SDL_SetError("%s", l.why.c_str());
    return nullptr;
}

}  // namespace

struct MixerLoad::Thread {
    std::thread thread{[] {
        mixer();
        SDL_TLSCleanup();
    }};
};

MixerLoad::MixerLoad() : thread_(std::make_unique<Thread>()) {}

MixerLoad::~MixerLoad() {
    if (thread_ && thread_->thread.joinable()) thread_->thread.join();
}

bool mixerLinkedLate() { return true; }

#else

struct MixerLoad::Thread {};

MixerLoad::MixerLoad() = default;

MixerLoad::~MixerLoad() = default;

bool mixerLinkedLate() { return false; }

#endif

}  // namespace jt::sdl

#if defined(JT_MIXER_LINKED_LATE)

// SDL_mixer's functions as the program calls them, each going to the library once it is loaded. Where
// it cannot be, each fails as the library itself fails without a device: nothing plays, nothing is
// made, a source handed over is closed.
using jt::sdl::mixer;

extern "C" {

const SDL_version* SDLCALL Mix_Linked_Version(void) {
    auto* m = mixer();
    return m ? m->Linked_Version() : nullptr;
}
int SDLCALL Mix_Init(int flags) {
    auto* m = mixer();
    return m ? m->Init(flags) : 0;
}
void SDLCALL Mix_Quit(void) {
    if (auto* m = mixer()) m->Quit();
}
int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    auto* m = mixer();
    return m ? m->OpenAudio(frequency, format, channels, chunksize) : -1;
}
void SDLCALL Mix_CloseAudio(void) {
    if (auto* m = mixer()) m->CloseAudio();
}
int SDLCALL Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    auto* m = mixer();
    return m ? m->QuerySpec(frequency, format, channels) : 0;
}
int SDLCALL Mix_AllocateChannels(int numchans) {
    auto* m = mixer();
    return m ? m->AllocateChannels(numchans) : 0;
}
int SDLCALL Mix_Volume(int channel, int volume) {
    auto* m = mixer();
    return m ? m->Volume(channel, volume) : 0;
}
int SDLCALL Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    auto* m = mixer();
    return m ? m->PlayChannelTimed(channel, chunk, loops, ticks) : -1;
}
int SDLCALL Mix_Playing(int channel) {
    auto* m = mixer();
    return m ? m->Playing(channel) : 0;
}
int SDLCALL Mix_HaltChannel(int channel) {
    auto* m = mixer();
    return m ? m->HaltChannel(channel) : 0;
}
void SDLCALL Mix_Pause(int channel) {
    if (auto* m = mixer()) m->Pause(channel);
}
void SDLCALL Mix_Resume(int channel) {
    if (auto* m = mixer()) m->Resume(channel);
}
void SDLCALL Mix_HookMusic(void(SDLCALL* mix_func)(void* udata, Uint8* stream, int len), void* arg) {
    if (auto* m = mixer()) m->HookMusic(mix_func, arg);
}
int SDLCALL Mix_RegisterEffect(int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg) {
    auto* m = mixer();
    return m ? m->RegisterEffect(chan, f, d, arg) : 0;
}
int SDLCALL Mix_UnregisterAllEffects(int channel) {
    auto* m = mixer();
    return m ? m->UnregisterAllEffects(channel) : 0;
}
Mix_Chunk* SDLCALL Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    if (auto* m = mixer()) return m->LoadWAV_RW(src, freesrc);
    if (src && freesrc) SDL_RWclose(src);
    return nullptr;
}
Mix_Chunk* SDLCALL Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    auto* m = mixer();
    return m ? m->QuickLoad_RAW(mem, len) : nullptr;
}
void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    if (auto* m = mixer()) m->FreeChunk(chunk);
}

}  // extern "C"

#endif
