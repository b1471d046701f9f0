#pragma once
// The sounds a device has loaded: each one's file, its decoded samples, who uses them, and when
// each may go. Main thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "engine/sdl/sound_decoder.h"
#include "engine/sound.h"

struct Mix_Chunk;

namespace jt::sdl {

/// One loaded sound.
struct SoundSlot {
    using Bytes = std::shared_ptr<const std::string>;
    std::string path;
    enum class State { Reading, Ready, Failed } state = State::Reading;
    Bytes bytes;                 ///< the file, kept for decoding on play
    Mix_Chunk* chunk = nullptr;  ///< decoded, while kept or used
    Mix_Chunk* head = nullptr;   ///< the decoded start of a long sound, until the whole is decoded
    bool headDecoding = false;
    int headUsers = 0;         ///< playbacks sounding from head
    bool keepDecoded = false;  ///< a short sound: decoded at load, kept while loaded
    bool decoding = false;     ///< a decoding of the whole is out
    bool loaded = true;        ///< false once unloaded
    int users = 0;             ///< playbacks sounding from chunk (or streaming its bytes)
    /// Nothing can reach it any more, unless a playback waits for it (the store's caller knows).
    bool unused() const;
};

/// The store of loaded sounds. Slots are erased only by sweep(): a slot found during a call stays
/// valid until the caller sweeps, whatever is freed meanwhile.
class SoundStore {
public:
    SoundStore() = default;
    /// Frees every decoded sample.
    ~SoundStore();
    SoundStore(const SoundStore&) = delete;
    SoundStore& operator=(const SoundStore&) = delete;

    SoundId add(std::string path);
    /// Null when unknown or swept.
    SoundSlot* find(SoundId id);
    /// Frees what nobody needs: the file once no Sound and no waiting playback can ask for a
    /// decoding, the samples once no playback sounds from them (a short sound's while it is loaded),
    /// the decoded start once the whole is there or nobody waits. `waiters`: a playback waits for it.
    void trim(SoundSlot& s, bool waiters);
    /// Erases the slots that are unused and that nobody waits for (waiters(id) says).
    template <class Waiters>
    void sweep(Waiters waiters) {
        std::erase_if(slots_, [&](const auto& kv) { return kv.second.unused() && !waiters(kv.first); });
    }
    /// Every slot, for what concerns all of them (a device that failed to open).
    std::map<SoundId, SoundSlot>& all() { return slots_; }
    const std::map<SoundId, SoundSlot>& all() const { return slots_; }

    /// A chunk that owns decoded samples; null (the samples freed) when SDL_mixer cannot make one.
    static Mix_Chunk* makeChunk(Pcm pcm);

private:
    std::map<SoundId, SoundSlot> slots_;
    SoundId next_ = 1;
};

}  // namespace jt::sdl
