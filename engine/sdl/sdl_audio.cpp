#include "engine/sdl/sdl_audio.h"

#include "engine/files.h"
#include "engine/sdl/asset_read.h"
#include "engine/sdl/memory.h"
#include "engine/sdl/web_work.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace jt::sdl {
namespace {

// Bytes of a sound's start decoded first, so a long narration starts at once (about 20 s of the
// narrations' 40 kbps); the rest follows while it plays.
constexpr size_t kHeadBytes = 96 * 1024;

// Counts what a channel has mixed of its sound (runs on the audio thread).
void countPlayed(int, void*, int len, void* counter) {
    static_cast<std::atomic<uint64_t>*>(counter)->fetch_add(uint64_t(len), std::memory_order_relaxed);
}

const unsigned char* data(const SoundSlot::Bytes& b) { return reinterpret_cast<const unsigned char*>(b->data()); }

}  // namespace

// [SECTION] streams

struct MixerAudio::Stream {
    std::unique_ptr<Mp3Stream> decoder;
    std::atomic<int> volume{MIX_MAX_VOLUME};
    std::atomic<bool> finished{false};
    int loops = 0;  ///< rounds still to play after this one; -1: for ever (the sound card's thread's)
};

void MixerAudio::mixStreams(void* self, Uint8* out, int len) {
    auto* a = static_cast<MixerAudio*>(self);
    std::lock_guard lock(a->streamMutex_);
    if (a->streamsPaused_) return;
    for (auto& st : a->streams_)
        if (!st->finished) mixStream(*st, out, len / 4);
}

// One stream into the sound card's buffer; at the end of a round the next one follows in the same
// buffer, without a gap.
void MixerAudio::mixStream(Stream& st, Uint8* out, int frames) {
    while (frames > 0) {
        int mixed = 0;
        if (st.decoder->mixInto(out, frames, st.volume.load(), &mixed)) return;
        // A round that gave nothing at all would loop here for ever.
        bool empty = mixed == 0 && st.decoder->mixedFrames() == 0;
        if (st.loops == 0 || empty || !st.decoder->rewind()) {
            st.finished = true;
            return;
        }
        if (st.loops > 0) --st.loops;
        out += mixed * 4;
        frames -= mixed;
    }
}

bool MixerAudio::startStream(Playback& p, SoundSlot& s) {
    // Decoded again from the start for each further round of a loop. A playback from elsewhere than
    // the start is decoded whole (from its head first).
    if (!s.bytes || s.bytes->size() < def_.streamFromBytes || p.startMs > 0) return false;
    auto decoder = Mp3Stream::open(s.bytes, format_);
    if (!decoder) return false;
    auto st = std::make_shared<Stream>();
    st->decoder = std::move(decoder);
    st->volume = int(std::lround(p.volume * MIX_MAX_VOLUME));
    st->loops = p.loops;
    {
        std::lock_guard lock(streamMutex_);
        streams_.push_back(st);
    }
    p.stream = st;
    ++s.users;
    return true;
}

void MixerAudio::stopStream(Playback& p) {
    std::shared_ptr<Stream> st = std::move(p.stream);
    {
        std::lock_guard lock(streamMutex_);
        std::erase(streams_, st);
    }
    if (SoundSlot* s = store_.find(p.sound)) --s->users;
}

// [SECTION] the device

MixerAudio::MixerAudio(MixerDef def) : def_(std::move(def)) {
    keepLargeBlocksSeparate();
    if (!def_.assetsDir.empty() && def_.assetsDir.back() != '/') def_.assetsDir += '/';
}

bool MixerAudio::open(std::string* error) {
    if (device_ != Device::Unopened) return device_ == Device::Open;
    Call call(*this);
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        device_ = Device::Failed;
        // What waited for the device is dropped: sounds stay silent, playbacks idle.
        for (auto& [id, s] : store_.all()) s.state = SoundSlot::State::Failed;
        for (auto& [id, p] : playbacks_) p.ended = true;
        beforeOpen_.clear();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
    Mix_Init(MIX_INIT_MP3);  // loads the decoder now, so the worker never races to load it
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, def_.bufferFrames) != 0) {
        std::string why = SDL_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return fail("cannot open the audio device");
    }
    device_ = Device::Open;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    format_ = {freq, format, channels};
    streamsPaused_ = paused_;
    Mix_HookMusic(&MixerAudio::mixStreams, this);
    int n = Mix_AllocateChannels(std::max(def_.channels, 1));
    channelOwner_.assign(size_t(n), 0);
    WorkQueueDef q;
    q.threads = def_.workers;
    q.onDone = def_.onWork;
    q.onWorkerEnd = [] { SDL_TLSCleanup(); };
    work_ = std::make_unique<WorkQueue<Done>>(std::move(q));
    for (auto& push : beforeOpen_) push();
    beforeOpen_.clear();
    return true;
}

MixerAudio::~MixerAudio() {
    work_.reset();  // never waits: a read or decoding in progress is dropped when it ends
    if (device_ != Device::Open) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [id, p] : playbacks_)
        if (p.view) Mix_FreeChunk(p.view);
    for (auto& [id, s] : store_.all()) {
        if (s.chunk) Mix_FreeChunk(s.chunk);
        if (s.head) Mix_FreeChunk(s.head);
        s.chunk = s.head = nullptr;
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::Playback* MixerAudio::playback(PlaybackId id) {
    auto it = playbacks_.find(id);
    return it == playbacks_.end() || it->second.ended ? nullptr : &it->second;
}

MixerAudio::Held MixerAudio::held() const {
    Held h;
    for (const auto& [id, p] : playbacks_)
        if (!p.ended && p.stream) h.compressedBytes += p.stream->decoder->fileBytes();
    for (const auto& [id, s] : store_.all()) {
        if (s.unused() && !hasWaiters(id)) continue;  // goes at the end of the call
        ++h.sounds;
        if (s.bytes) h.compressedBytes += s.bytes->size();
        if (s.chunk) {
            ++h.decodedSounds;
            h.decodedBytes += s.chunk->alen;
        }
    }
    return h;
}

// The one place slots and playbacks are erased: when the outermost public call returns, so no
// pointer or reference taken inside a call, and no loop over them, can outlive what it points to.
void MixerAudio::collect() {
    std::erase_if(playbacks_, [](const auto& kv) { return kv.second.ended; });
    store_.sweep([&](SoundId id) { return hasWaiters(id); });
}

MixerAudio::Call::Call(MixerAudio& a) : audio(a) { ++audio.depth_; }

MixerAudio::Call::~Call() {
    if (--audio.depth_ == 0) audio.collect();
}

// [SECTION] reading and decoding

// A read of the file (a short sound decoded with it), or a decoding of the first `limit` bytes (the
// head) or of all of them. The job holds copies only: it may outlive the device.
void MixerAudio::queue(SoundId sound, Work work, std::string file, Bytes bytes, size_t limit) {
    auto push = [this, sound, work, file = std::move(file), bytes = std::move(bytes), limit] {
        DeviceFormat format = format_;
        // Decodings go before reads: a playback waits for them.
        work_->pushSteps(
            [=]() -> std::optional<Done> {
                // In the browser a sound file not fetched yet is read at a later step.
                if (work == Work::Read && !webFileReady(file)) return std::nullopt;
                Done d;
                d.sound = sound;
                d.work = work;
                d.bytes = bytes;
                if (work == Work::Read) {
                    auto read = std::make_shared<std::string>();
                    if (readAssetRW(file, AssetKind::Sound, read.get(), &d.error)) d.bytes = std::move(read);
                }
                // Short sounds are decoded at once and kept; longer ones only for a playback that waits.
                if (d.bytes && (work != Work::Read || d.bytes->size() <= kDecodeAtLoadBytes)) {
                    size_t n = work == Work::Head ? std::min(limit, d.bytes->size()) : d.bytes->size();
                    d.pcm = decodeSound(data(d.bytes), n, format, &d.error);
                }
                return d;
            },
            work == Work::Read ? 1 : 0);
    };
    if (work_) push();
    else beforeOpen_.push_back(std::move(push));
}

SoundId MixerAudio::load(const std::string& path) {
    Call call(*this);
    SoundId id = store_.add(path);
    if (device_ == Device::Failed) {
        store_.find(id)->state = SoundSlot::State::Failed;
        return id;
    }
    queue(id, Work::Read, def_.assetsDir + path, nullptr, 0);
    return id;
}

void MixerAudio::unload(SoundId id) {
    Call call(*this);
    SoundSlot* s = store_.find(id);
    if (!s || !s->loaded) return;
    s->loaded = false;
    release(id);
}

bool MixerAudio::hasWaiters(SoundId id) const {
    for (const auto& [pid, p] : playbacks_)
        if (!p.ended && p.sound == id && p.channel < 0 && !p.stream) return true;
    return false;
}

bool MixerAudio::headFits(const Playback& p) { return p.startMs <= 0 && p.loops == 0 && p.resumeBytes == 0; }

void MixerAudio::askDecoding(SoundId id, SoundSlot& s) {
    if (s.chunk || s.decoding || !s.bytes) return;
    s.decoding = true;
    // A long sound played from its start, once: its start is decoded first and plays while the
    // whole is decoded (about 150 ms for three minutes), then the playback goes on from the whole.
    bool headWanted = false;
    for (const auto& [pid, p] : playbacks_)
        if (!p.ended && p.sound == id && p.channel < 0 && headFits(p)) headWanted = true;
    if (headWanted && s.bytes->size() > 2 * kHeadBytes && !s.head) {
        s.headDecoding = true;
        queue(id, Work::Head, {}, s.bytes, kHeadBytes);
    }
    queue(id, Work::Whole, {}, s.bytes, 0);
}

void MixerAudio::release(SoundId id) {
    if (SoundSlot* s = store_.find(id)) store_.trim(*s, hasWaiters(id));
}

void MixerAudio::waitForDecoding() {
    if (work_) work_->wait();
}

void MixerAudio::update() {
    Call call(*this);
    std::vector<std::pair<uint64_t, Done>> ready;
    if (work_) {
        work_->runSlice(def_.sliceMs);
        ready = work_->take();
    }
    reapFinished();
    for (auto& [ticket, d] : ready) deliver(d);
}

void MixerAudio::deliver(Done& d) {
    SoundSlot* s = store_.find(d.sound);
    if (!s) return;  // cannot happen: a slot stays while its work is out; the samples go with d
    Mix_Chunk* chunk = SoundStore::makeChunk(std::move(d.pcm));
    if (d.work == Work::Read) {
        bool ok = d.bytes && (chunk || d.bytes->size() > kDecodeAtLoadBytes);
        s->state = ok ? SoundSlot::State::Ready : SoundSlot::State::Failed;
        if (chunk) {
            s->keepDecoded = true;
            s->chunk = chunk;
        } else if (ok) {
            s->bytes = std::move(d.bytes);
        }
    } else if (d.work == Work::Head) {
        s->headDecoding = false;
        if (chunk && !s->chunk && !s->head) {
            s->head = chunk;
            std::vector<PlaybackId> due;
            for (auto& [id, p] : playbacks_)
                if (!p.ended && p.sound == d.sound && p.channel < 0 && !p.stream && headFits(p)) due.push_back(id);
            for (PlaybackId id : due) start(id, playbacks_.at(id));
        } else if (chunk) {
            Mix_FreeChunk(chunk);  // the whole came first
        }
        release(d.sound);
        return;
    } else {
        s->decoding = false;
        if (!chunk) s->state = SoundSlot::State::Failed;
        else if (s->chunk) Mix_FreeChunk(chunk);  // cannot happen: one decoding at a time
        else s->chunk = chunk;
        if (s->chunk) moveOffHead(d.sound);
    }
    if (s->state == SoundSlot::State::Failed) {
        if (def_.trace) def_.trace("sound: cannot load '" + s->path + "': " + d.error);
        s->bytes.reset();
    }
    std::vector<PlaybackId> due;
    for (auto& [id, p] : playbacks_)
        if (!p.ended && p.sound == d.sound && p.channel < 0 && !p.stream) due.push_back(id);
    if (d.work == Work::Read && s->state == SoundSlot::State::Ready && !s->chunk)
        std::erase_if(due, [&](PlaybackId id) { return startStream(playbacks_.at(id), *s); });
    if (!due.empty() && s->state == SoundSlot::State::Ready && !s->chunk) {
        askDecoding(d.sound, *s);
    } else {
        for (PlaybackId id : due) start(id, playbacks_.at(id));
    }
    release(d.sound);
}

// [SECTION] playbacks

PlaybackId MixerAudio::play(SoundId sound, double startMs, int loops, double volume) {
    Call call(*this);
    PlaybackId id = next_++;
    SoundSlot* s = store_.find(sound);
    if (!s || !s->loaded || device_ == Device::Failed || s->state == SoundSlot::State::Failed) return id;
    Playback& p = playbacks_[id];
    p.sound = sound;
    p.startMs = std::max(startMs, 0.0);
    p.loops = loops >= kLoopForever ? -1 : std::max(loops, 0);
    p.volume = std::clamp(volume, 0.0, 1.0);
    if (s->chunk) {
        reapFinished();
        start(id, p);
    } else if (s->state == SoundSlot::State::Ready && !startStream(p, *s)) {
        askDecoding(sound, *s);
    }
    return id;
}

void MixerAudio::start(PlaybackId id, Playback& p) {
    SoundSlot* s = store_.find(p.sound);
    bool fromHead = s && !s->chunk && s->head && headFits(p);
    Mix_Chunk* chunk = !s ? nullptr : fromHead ? s->head : s->chunk;
    // A playback moving on to the whole sound keeps its channel; the old use of it is over.
    int reuse = p.channel;
    p.channel = -1;
    auto fail = [&] {
        if (reuse >= 0) {
            Mix_HaltChannel(reuse);
            channelOwner_[size_t(reuse)] = 0;
        }
        finish(id);
    };
    if (!chunk) {
        fail();
        return;
    }
    Uint32 offset = 0;
    if (p.startMs > 0 || p.resumeBytes > 0) {
        Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(format_.format) / 8 * format_.channels);
        offset = p.resumeBytes > 0 ? Uint32(p.resumeBytes)
                                   : Uint32(std::floor(p.startMs / 1000.0 * format_.freq)) * frameBytes;
        if (frameBytes == 0 || offset >= chunk->alen) {
            fail();
            return;
        }
        offset -= offset % frameBytes;
        // A view into the decoded buffer, not a copy; Mix_FreeChunk frees only the view.
        if (p.view) Mix_FreeChunk(p.view);
        p.view = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (p.view) chunk = p.view;
    }
    int ch = reuse >= 0 ? reuse : freeChannel();
    Mix_Volume(ch, int(std::lround(p.volume * MIX_MAX_VOLUME)));
    // Every channel counts what it mixes: the playback's position, and where a start decoded
    // first hands over to the whole. Playing a channel that still plays drops the effects
    // registered on it, so it is ended first.
    if (Mix_Playing(ch)) Mix_HaltChannel(ch);
    Mix_UnregisterAllEffects(ch);
    bool counted = size_t(ch) < kCountedChannels;
    if (counted) {
        played_[size_t(ch)].store(0);
        Mix_RegisterEffect(ch, countPlayed, nullptr, &played_[size_t(ch)]);
    }
    if (Mix_PlayChannelTimed(ch, chunk, p.loops, -1) < 0) {
        reuse = ch;
        fail();
        return;
    }
    if (paused_) Mix_Pause(ch);
    p.channel = ch;
    p.fromHead = fromHead && counted;
    p.played = offset;
    p.roundBytes = chunk->alen;
    p.resumeBytes = 0;
    channelOwner_[size_t(ch)] = id;
    if (p.fromHead) ++s->headUsers;
    else ++s->users;
}

// The whole of a sound is decoded: playbacks sounding from its start go on from the whole, at the
// sample they reached, on the same channel.
void MixerAudio::moveOffHead(SoundId sound) {
    for (auto& [id, p] : playbacks_) {
        if (p.ended || p.sound != sound || !p.fromHead || p.channel < 0) continue;
        int ch = p.channel;
        Mix_Pause(ch);  // taken under the mixer's lock: no mixing of it from here on
        uint64_t at = p.played + played_[size_t(ch)].load();
        if (SoundSlot* s = store_.find(sound)) --s->headUsers;
        p.fromHead = false;
        p.resumeBytes = at;
        start(id, p);
        p.resumeBytes = 0;
    }
    release(sound);
}

int MixerAudio::freeChannel() {
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] == 0 && !Mix_Playing(int(ch))) return int(ch);
    int n = int(channelOwner_.size());
    int now = Mix_AllocateChannels(n + 16);
    channelOwner_.resize(size_t(now), 0);
    return n;
}

void MixerAudio::finish(PlaybackId id) {
    Playback* found = playback(id);
    if (!found) return;
    Playback& p = *found;
    SoundId sound = p.sound;
    if (p.stream) stopStream(p);
    if (p.channel >= 0) {
        Mix_HaltChannel(p.channel);
        channelOwner_[size_t(p.channel)] = 0;
        if (SoundSlot* s = store_.find(sound)) --(p.fromHead ? s->headUsers : s->users);
    }
    if (p.view) Mix_FreeChunk(p.view);
    p.view = nullptr;
    p.channel = -1;
    p.ended = true;  // erased in collect()
    release(sound);
}

// A channel is handed to a new playback only here on the main thread, after its owner is forgotten, so
// a stale handle can never reach a channel that now plays something else.
void MixerAudio::reapFinished() {
    std::vector<PlaybackId> ended;
    for (auto& [id, p] : playbacks_)
        if (!p.ended && p.stream && p.stream->finished) ended.push_back(id);
    for (PlaybackId id : ended) finish(id);
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        PlaybackId owner = channelOwner_[ch];
        if (owner == 0 || Mix_Playing(int(ch))) continue;
        Playback* found = playback(owner);
        SoundSlot* s = found ? store_.find(found->sound) : nullptr;
        if (s && found->fromHead && !s->chunk) {
            // The start ran out before the whole was decoded: it waits for the whole, from there.
            Playback& p = *found;
            p.resumeBytes = p.played + played_[ch].load();
            p.fromHead = false;
            p.channel = -1;
            --s->headUsers;
            channelOwner_[ch] = 0;
            continue;
        }
        finish(owner);
    }
}

void MixerAudio::stop(PlaybackId id) {
    Call call(*this);
    finish(id);
}

void MixerAudio::setVolume(PlaybackId id, double volume) {
    Call call(*this);
    Playback* found = playback(id);
    if (!found) return;
    Playback& p = *found;
    p.volume = std::clamp(volume, 0.0, 1.0);
    if (p.stream) p.stream->volume = int(std::lround(p.volume * MIX_MAX_VOLUME));
    if (p.channel < 0) return;
    if (!Mix_Playing(p.channel)) {
        finish(id);
        return;
    }
    Mix_Volume(p.channel, int(std::lround(p.volume * MIX_MAX_VOLUME)));
}

bool MixerAudio::playing(PlaybackId id) {
    Call call(*this);
    Playback* p = playback(id);
    if (p && p->stream) {
        if (!p->stream->finished) return true;
        finish(id);
        return false;
    }
    if (!p || p->channel < 0) return false;
    if (Mix_Playing(p->channel)) return true;
    finish(id);
    return false;
}

double MixerAudio::channelVolume(PlaybackId id) {
    Call call(*this);
    if (!playing(id)) return -1;
    const Playback& p = *playback(id);
    if (p.stream) return p.stream->volume.load() / double(MIX_MAX_VOLUME);
    return Mix_Volume(p.channel, -1) / double(MIX_MAX_VOLUME);
}

bool MixerAudio::waiting(PlaybackId id) const {
    auto it = playbacks_.find(id);
    return it != playbacks_.end() && !it->second.ended && it->second.channel < 0 && !it->second.stream;
}

double MixerAudio::position(PlaybackId id) {
    Call call(*this);
    Playback* p = playback(id);
    if (!p || format_.freq <= 0) return p ? p->startMs : -1;
    double frameBytes = double(SDL_AUDIO_BITSIZE(format_.format) / 8 * format_.channels);
    auto ms = [&](uint64_t bytes) { return double(bytes) / frameBytes / format_.freq * 1000.0; };
    if (p->stream) return double(p->stream->decoder->mixedFrames()) / format_.freq * 1000.0;
    if (p->channel < 0) return p->resumeBytes > 0 ? ms(p->resumeBytes) : p->startMs;
    if (size_t(p->channel) >= kCountedChannels) return ms(p->played);
    uint64_t mixed = played_[size_t(p->channel)].load();
    // A loop plays the same chunk again: the chunk from the start offset on.
    if (p->loops != 0 && p->roundBytes > 0) mixed %= p->roundBytes;
    return ms(p->played + mixed);
}

void MixerAudio::pauseAll() {
    paused_ = true;
    if (device_ != Device::Open) return;
    Mix_Pause(-1);
    std::lock_guard lock(streamMutex_);
    streamsPaused_ = true;
}

void MixerAudio::resumeAll() {
    paused_ = false;
    if (device_ != Device::Open) return;
    Mix_Resume(-1);
    std::lock_guard lock(streamMutex_);
    streamsPaused_ = false;
}

}  // namespace jt::sdl
