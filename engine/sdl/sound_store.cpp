/*
 * Keeps sounds by id and decides when their memory may go. add hands out rising ids, find looks
 * them up, and trim drops whichever of the file, samples and head is no longer needed; the slot
 * itself stays until sweep finds it unused.
 */
#include "engine/sdl/sound_store.h"

#include <SDL_mixer.h>

namespace jt::sdl {

bool SoundSlot::unused() const {
    return !loaded && users == 0 && headUsers == 0 && !decoding && !headDecoding && state != State::Reading;
}

SoundStore::~SoundStore() {
    for (auto& [id, s] : slots_) {
        if (s.chunk) Mix_FreeChunk(s.chunk);
        if (s.head) Mix_FreeChunk(s.head);
    }
}

SoundId SoundStore::add(std::string path) {
    SoundId id = next_++;
    slots_[id].path = std::move(path);
    return id;
}

SoundSlot* SoundStore::find(SoundId id) {
    auto it = slots_.find(id);
    return it == slots_.end() ? nullptr : &it->second;
}

void SoundStore::trim(SoundSlot& s, bool waiters) {
    if (!s.loaded && !waiters) s.bytes.reset();
    if (s.chunk && s.users == 0 && !waiters && !(s.keepDecoded && s.loaded)) {
        Mix_FreeChunk(s.chunk);
        s.chunk = nullptr;
    }
    if (s.head && s.headUsers == 0 && (s.chunk || !waiters)) {
        Mix_FreeChunk(s.head);
        s.head = nullptr;
    }
}

Mix_Chunk* SoundStore::makeChunk(Pcm pcm) {
    if (!pcm) return nullptr;
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(pcm.bytes.get(), Uint32(pcm.size));
    if (!chunk) return nullptr;
    // Given up only once the chunk exists: on the failure return above, pcm still owns the samples
    // and frees them.
    pcm.bytes.release();
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    return chunk;
}

}  // namespace jt::sdl
