#include "engine/sdl/sdl_audio.h"

#include "engine/sdl/memory.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

namespace jt::sdl {
namespace {

// SDL_mixer is bound when the device opens, not when the program starts: loading it loads its
// decoders' libraries too (a synthesiser and sound-server clients among a dozen), which would cost
// a few milliseconds and megabytes before the first frame. The declarations still come from its
// header, so a mismatch is caught by the compiler.
struct MixerLibrary {
#define JT_MIX_FUNCTION(name) decltype(&::Mix_##name) name = nullptr;
    JT_MIX_FUNCTION(AllocateChannels)
    JT_MIX_FUNCTION(CloseAudio)
    JT_MIX_FUNCTION(FreeChunk)
    JT_MIX_FUNCTION(HaltChannel)
    JT_MIX_FUNCTION(HookMusic)
    JT_MIX_FUNCTION(Init)
    JT_MIX_FUNCTION(LoadWAV_RW)
    JT_MIX_FUNCTION(OpenAudio)
    JT_MIX_FUNCTION(Pause)
    JT_MIX_FUNCTION(PlayChannelTimed)
    JT_MIX_FUNCTION(Playing)
    JT_MIX_FUNCTION(QuerySpec)
    JT_MIX_FUNCTION(QuickLoad_RAW)
    JT_MIX_FUNCTION(Quit)
    JT_MIX_FUNCTION(RegisterEffect)
    JT_MIX_FUNCTION(Resume)
    JT_MIX_FUNCTION(UnregisterAllEffects)
    JT_MIX_FUNCTION(Volume)
#undef JT_MIX_FUNCTION
    void* handle = nullptr;

    bool bind() {
        if (handle) return true;
        const char* names[] = {
#if defined(_WIN32)
            "SDL2_mixer.dll",
#elif defined(__APPLE__)
            "libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib", "SDL2_mixer.framework/SDL2_mixer",
#else
            "libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so",
#endif
        };
        for (const char* n : names)
            if ((handle = SDL_LoadObject(n))) break;
        if (!handle) return false;
        bool all = true;
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(handle, name));
            all = all && fn;
        };
#define JT_MIX_FIND(name) find(name, "Mix_" #name);
        JT_MIX_FIND(AllocateChannels)
        JT_MIX_FIND(CloseAudio)
        JT_MIX_FIND(FreeChunk)
        JT_MIX_FIND(HaltChannel)
        JT_MIX_FIND(HookMusic)
        JT_MIX_FIND(Init)
        JT_MIX_FIND(LoadWAV_RW)
        JT_MIX_FIND(OpenAudio)
        JT_MIX_FIND(Pause)
        JT_MIX_FIND(PlayChannelTimed)
        JT_MIX_FIND(Playing)
        JT_MIX_FIND(QuerySpec)
        JT_MIX_FIND(QuickLoad_RAW)
        JT_MIX_FIND(Quit)
        JT_MIX_FIND(RegisterEffect)
        JT_MIX_FIND(Resume)
        JT_MIX_FIND(UnregisterAllEffects)
        JT_MIX_FIND(Volume)
#undef JT_MIX_FIND
        if (!all) {
            SDL_UnloadObject(handle);
            handle = nullptr;
        }
        return all;
    }
};

// Bound once and kept for the process: devices may come and go.
MixerLibrary mix;

// MP3 is decoded here with libmpg123, the decoder SDL_mixer itself loads, rather than through
// Mix_LoadWAV_RW: that holds the mixer's lock for the whole decoding (165 ms for a three-minute
// narration), so the sound card's callback and every mixer call on the main thread would wait as long.
// Bound at open; other formats, or a machine without it, go through SDL_mixer.
struct Mpg123 {
    struct Handle;
    int (*init)() = nullptr;
    Handle* (*create)(const char*, int*) = nullptr;
    void (*destroy)(Handle*) = nullptr;
    int (*openFeed)(Handle*) = nullptr;
    int (*feed)(Handle*, const unsigned char*, size_t) = nullptr;
    int (*read)(Handle*, void*, size_t, size_t*) = nullptr;
    int (*getFormat)(Handle*, long*, int*, int*) = nullptr;
    int (*formatNone)(Handle*) = nullptr;
    int (*format)(Handle*, long, int, int) = nullptr;
    bool ready = false;

    static constexpr int kOk = 0, kNewFormat = -11, kSigned16 = 0xd0, kMonoStereo = 1 | 2;

    bool bind() {
        if (ready) return true;
        void* h = SDL_LoadObject("libmpg123.so.0");
        if (!h) return false;
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(h, name));
            return fn != nullptr;
        };
        ready = find(init, "mpg123_init") && find(create, "mpg123_new") && find(destroy, "mpg123_delete") &&
                find(openFeed, "mpg123_open_feed") && find(feed, "mpg123_feed") && find(read, "mpg123_read") &&
                find(getFormat, "mpg123_getformat") && find(formatNone, "mpg123_format_none") &&
                find(format, "mpg123_format") && init() == kOk;
        return ready;
    }
};

Mpg123 mpg;

bool looksLikeMp3(const unsigned char* b, size_t n) {
    if (n >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
    return n >= 2 && b[0] == 0xff && (b[1] & 0xe0) == 0xe0;
}

// The first n bytes of an MP3 file as samples of the device's format, in a chunk that owns them.
Mix_Chunk* decodeMp3(const unsigned char* bytes, size_t n, const SDL_AudioSpec& device, std::string* error) {
    int err = 0;
    Mpg123::Handle* h = mpg.create(nullptr, &err);
    if (!h) {
        *error = "cannot start the MP3 decoder";
        return nullptr;
    }
    mpg.formatNone(h);
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg.format(h, rate, Mpg123::kMonoStereo, Mpg123::kSigned16);
    std::vector<unsigned char> pcm;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg.openFeed(h) == Mpg123::kOk && mpg.feed(h, bytes, n) == Mpg123::kOk) {
        unsigned char buf[64 * 1024];
        for (;;) {
            size_t got = 0;
            int r = mpg.read(h, buf, sizeof buf, &got);
            if (r == Mpg123::kNewFormat) {
                mpg.getFormat(h, &rate, &channels, &encoding);
                continue;
            }
            pcm.insert(pcm.end(), buf, buf + got);
            if (r != Mpg123::kOk) break;  // the end of what was fed, or an error
        }
    }
    mpg.destroy(h);
    if (pcm.empty() || rate <= 0 || channels <= 0) {
        *error = "not an MP3 file this decoder can read";
        return nullptr;
    }
    // The narrations' own format (mono, at half or all the device's rate) is widened here directly:
    // SDL's general resampler costs more than the decoding itself.
    bool sameRate = rate == device.freq, halfRate = rate * 2 == device.freq;
    if (device.format == AUDIO_S16SYS && device.channels == 2 && channels <= 2 && (sameRate || halfRate)) {
        size_t frames = pcm.size() / size_t(2 * channels);
        size_t outFrames = halfRate ? frames * 2 : frames;
        auto* out = static_cast<Sint16*>(SDL_malloc(std::max<size_t>(outFrames, 1) * 4));
        const auto* in = reinterpret_cast<const Sint16*>(pcm.data());
        if (!out) {
            *error = "out of memory";
            return nullptr;
        }
        auto sample = [&](size_t f, int c) { return int(in[f * size_t(channels) + size_t(c < channels ? c : 0)]); };
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < 2; ++c) {
                int a = sample(f, c);
                if (!halfRate) {
                    out[f * 2 + size_t(c)] = Sint16(a);
                    continue;
                }
                int b = f + 1 < frames ? sample(f + 1, c) : a;
                out[f * 4 + size_t(c)] = Sint16(a);
                out[f * 4 + 2 + size_t(c)] = Sint16((a + b) / 2);
            }
        Mix_Chunk* chunk = mix.QuickLoad_RAW(reinterpret_cast<Uint8*>(out), Uint32(outFrames * 4));
        if (!chunk) {
            SDL_free(out);
            *error = "cannot make a chunk of the decoded sound";
            return nullptr;
        }
        chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
        return chunk;
    }
    SDL_AudioStream* st = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels), int(rate), device.format,
                                             device.channels, device.freq);
    if (!st) {
        *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioStreamPut(st, pcm.data(), int(pcm.size()));
    std::vector<unsigned char>().swap(pcm);
    SDL_AudioStreamFlush(st);
    int len = SDL_AudioStreamAvailable(st);
    auto* out = static_cast<Uint8*>(SDL_malloc(size_t(std::max(len, 1))));
    Mix_Chunk* chunk = nullptr;
    if (out) len = SDL_AudioStreamGet(st, out, len);
    SDL_FreeAudioStream(st);
    if (out && len > 0) chunk = mix.QuickLoad_RAW(out, Uint32(len));
    if (!chunk) {
        SDL_free(out);
        *error = "cannot convert the decoded sound";
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    return chunk;
}

// Files from this size up (long narrations: three minutes is 33 MB decoded) are streamed when played
// once from their start: decoded a little at a time on the sound card's thread, never whole.
constexpr size_t kStreamBytes = 256 * 1024;

}  // namespace

struct MixerAudio::Stream {
    Bytes bytes;
    Mpg123::Handle* handle = nullptr;
    long rate = 0;
    int channels = 0;
    int deviceRate = 0;
    std::atomic<int> volume{MIX_MAX_VOLUME};
    std::atomic<bool> finished{false};
    std::atomic<uint64_t> mixedFrames{0};  // device frames mixed so far
    std::vector<Sint16> pending;  // stereo device frames decoded, not yet mixed
    size_t taken = 0;
    bool ended = false;
    Sint16 carry[2] = {0, 0};
    bool hasCarry = false;

    ~Stream() {
        if (handle) mpg.destroy(handle);
    }

    // Decodes the next block into pending; false at the end.
    bool decodeMore() {
        unsigned char in[16 * 1024];
        size_t got = 0;
        int r = mpg.read(handle, in, sizeof in, &got);
        if (r == Mpg123::kNewFormat) {
            int encoding = 0;
            mpg.getFormat(handle, &rate, &channels, &encoding);
            return true;
        }
        if (got > 0 && channels > 0 && (rate == deviceRate || rate * 2 == deviceRate)) {
            const auto* samples = reinterpret_cast<const Sint16*>(in);
            size_t frames = got / size_t(2 * channels);
            for (size_t f = 0; f < frames; ++f) {
                Sint16 now[2] = {samples[f * size_t(channels)], samples[f * size_t(channels) + (channels > 1 ? 1 : 0)]};
                if (rate * 2 == deviceRate) {
                    // Halfway between the frame before and this one, then this one.
                    Sint16 before[2] = {hasCarry ? carry[0] : now[0], hasCarry ? carry[1] : now[1]};
                    for (int c = 0; c < 2; ++c) pending.push_back(Sint16((int(before[c]) + now[c]) / 2));
                }
                pending.push_back(now[0]);
                pending.push_back(now[1]);
                carry[0] = now[0];
                carry[1] = now[1];
                hasCarry = true;
            }
        }
        return r == Mpg123::kOk;
    }

    // Adds frames of this stream into a device buffer.
    void mixInto(Uint8* out, int frames, std::vector<Sint16>& scratch) {
        size_t want = size_t(frames) * 2;
        while (!ended && pending.size() - taken < want) ended = !decodeMore();
        size_t have = std::min(want, pending.size() - taken);
        scratch.assign(pending.begin() + long(taken), pending.begin() + long(taken + have));
        taken += have;
        mixedFrames.fetch_add(have / 2, std::memory_order_relaxed);
        if (taken > 1 << 16) {
            pending.erase(pending.begin(), pending.begin() + long(taken));
            taken = 0;
        }
        if (have > 0)
            SDL_MixAudioFormat(out, reinterpret_cast<const Uint8*>(scratch.data()), AUDIO_S16SYS, Uint32(have * 2),
                               volume.load());
        if (ended && taken >= pending.size()) finished = true;
    }
};

void MixerAudio::mixStreams(void* self, Uint8* out, int len) {
    auto* a = static_cast<MixerAudio*>(self);
    std::lock_guard lock(a->streamMutex_);
    if (a->streamsPaused_) return;
    for (auto& st : a->streams_)
        if (!st->finished) st->mixInto(out, len / 4, a->scratch_);
}

bool MixerAudio::startStream(PlaybackId id, Playback& p, SoundSlot& s) {
    if (!mpg.ready || !s.bytes || s.bytes->size() < kStreamBytes || p.loops != 0 || p.startMs > 0 ||
        devFormat_ != AUDIO_S16SYS || devChannels_ != 2 || !looksLikeMp3(s.bytes->data(), s.bytes->size()))
        return false;
    auto st = std::make_shared<Stream>();
    int err = 0;
    st->handle = mpg.create(nullptr, &err);
    if (!st->handle) return false;
    mpg.formatNone(st->handle);
    for (long rate : {long(devFreq_), long(devFreq_ / 2)}) mpg.format(st->handle, rate, Mpg123::kMonoStereo, Mpg123::kSigned16);
    st->bytes = s.bytes;
    st->deviceRate = devFreq_;
    st->volume = int(std::lround(p.volume * MIX_MAX_VOLUME));
    if (mpg.openFeed(st->handle) != Mpg123::kOk || mpg.feed(st->handle, st->bytes->data(), st->bytes->size()) != Mpg123::kOk)
        return false;
    // The first block is decoded here, so a file it cannot read fails now rather than in silence.
    while (st->channels == 0 && st->decodeMore()) {
    }
    if (st->channels == 0 || (st->rate != devFreq_ && st->rate * 2 != devFreq_)) return false;
    {
        std::lock_guard lock(streamMutex_);
        streams_.push_back(st);
    }
    p.stream = st;
    ++s.users;
    (void)id;
    return true;
}

void MixerAudio::stopStream(Playback& p) {
    std::shared_ptr<Stream> st = std::move(p.stream);
    {
        std::lock_guard lock(streamMutex_);
        std::erase(streams_, st);
    }
    if (SoundSlot* s = slot(p.sound)) --s->users;
}

namespace {

// Bytes of a sound's start decoded first, so a long narration starts at once (about 20 s of the
// narrations' 40 kbps); the rest follows while it plays.
constexpr size_t kHeadBytes = 96 * 1024;

// Counts what a channel has mixed of its sound (runs on the audio thread).
void countPlayed(int, void*, int len, void* counter) {
    static_cast<std::atomic<uint64_t>*>(counter)->fetch_add(uint64_t(len), std::memory_order_relaxed);
}

}  // namespace

MixerAudio::MixerAudio(MixerDef def) : def_(std::move(def)) {
    keepLargeBlocksSeparate();
    if (!def_.assetsDir.empty() && def_.assetsDir.back() != '/') def_.assetsDir += '/';
}

bool MixerAudio::open(std::string* error) {
    if (device_ != Device::Unopened) return device_ == Device::Open;
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        device_ = Device::Failed;
        // What waited for the device is dropped: sounds stay silent, playbacks idle.
        for (auto& [id, s] : sounds_) s.state = SoundSlot::State::Failed;
        playbacks_.clear();
        std::lock_guard lock(mutex_);
        jobs_.clear();
        return false;
    };
    if (!mix.bind()) return fail("cannot load SDL_mixer");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
    mix.Init(MIX_INIT_MP3);  // loads the decoder now, so the worker never races to load it
    if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, def_.bufferFrames) != 0) {
        std::string why = SDL_GetError();
        mix.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return fail("cannot open the audio device");
    }
    device_ = Device::Open;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    mix.QuerySpec(&freq, &format, &channels);
    devFreq_ = freq;
    devFormat_ = format;
    devChannels_ = channels;
    mpg.bind();
    streamsPaused_ = paused_;
    mix.HookMusic(&MixerAudio::mixStreams, this);
    int n = mix.AllocateChannels(std::max(def_.channels, 1));
    channelOwner_.assign(size_t(n), 0);
    workers_.emplace_back([this] { decodeLoop(); SDL_TLSCleanup(); });
    return true;
}

MixerAudio::~MixerAudio() {
    if (device_ != Device::Open) return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
    mix.HookMusic(nullptr, nullptr);
    mix.HaltChannel(-1);
    for (auto& [id, p] : playbacks_)
        if (p.view) mix.FreeChunk(p.view);
    for (auto& d : done_)
        if (d.chunk) mix.FreeChunk(d.chunk);
    for (auto& [id, s] : sounds_) {
        if (s.chunk) mix.FreeChunk(s.chunk);
        if (s.head) mix.FreeChunk(s.head);
    }
    mix.CloseAudio();
    mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::SoundSlot* MixerAudio::slot(SoundId id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

MixerAudio::Playback* MixerAudio::playback(PlaybackId id) {
    auto it = playbacks_.find(id);
    return it == playbacks_.end() || it->second.ended ? nullptr : &it->second;
}

MixerAudio::Held MixerAudio::held() const {
    Held h;
    for (const auto& [id, p] : playbacks_)
        if (!p.ended && p.stream && p.stream->bytes) h.compressedBytes += p.stream->bytes->size();
    for (const auto& [id, s] : sounds_) {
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

// [SECTION] reading and decoding

void MixerAudio::queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (job.file.empty()) {
            // A decoding has a playback waiting for it: it goes before the reads.
            auto firstRead = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return !j.file.empty(); });
            jobs_.insert(firstRead, std::move(job));
        } else {
            jobs_.push_back(std::move(job));
        }
    }
    wake_.notify_one();
}

void MixerAudio::decodeLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++working_;
        }
        Done d{job.sound, !job.file.empty(), false, nullptr, nullptr, {}};
        if (d.read) {
            SDL_RWops* rw = SDL_RWFromFile(job.file.c_str(), "rb");
            Sint64 size = rw ? SDL_RWsize(rw) : -1;
            if (rw && size >= 0) {
                auto bytes = std::make_shared<std::vector<unsigned char>>(size_t(size));
                if (size == 0 || SDL_RWread(rw, bytes->data(), 1, size_t(size)) == size_t(size)) d.bytes = std::move(bytes);
            }
            if (rw) SDL_RWclose(rw);
            if (!d.bytes) d.error = SDL_GetError();  // SDL keeps errors per thread
        } else {
            d.bytes = job.bytes;
            d.head = job.limit > 0;
        }
        // Short sounds are decoded at once and kept; longer ones only for a playback that waits.
        if (d.bytes && (!d.read || d.bytes->size() <= kDecodeAtLoadBytes)) {
            size_t n = d.head ? std::min(job.limit, d.bytes->size()) : d.bytes->size();
            if (mpg.ready && looksLikeMp3(d.bytes->data(), n)) {
                SDL_AudioSpec device{};
                device.freq = devFreq_;
                device.format = devFormat_;
                device.channels = Uint8(devChannels_);
                d.chunk = decodeMp3(d.bytes->data(), n, device, &d.error);
            } else {
                SDL_RWops* mem = SDL_RWFromConstMem(d.bytes->data(), int(n));
                d.chunk = mem ? mix.LoadWAV_RW(mem, 1) : nullptr;
                if (!d.chunk) d.error = SDL_GetError();
            }
        }
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(d));
            --working_;
        }
        idle_.notify_all();
        if (def_.onWork) def_.onWork();
    }
}

SoundId MixerAudio::load(const std::string& path) {
    Call call(*this);
    SoundId id = nextSound_++;
    SoundSlot& s = sounds_[id];
    s.path = path;
    if (device_ == Device::Failed) {
        s.state = SoundSlot::State::Failed;
        return id;
    }
    queue({id, def_.assetsDir + path, nullptr, 0});
    return id;
}

void MixerAudio::unload(SoundId id) {
    Call call(*this);
    SoundSlot* s = slot(id);
    if (!s || !s->loaded) return;
    s->loaded = false;
    release(id);
}

bool MixerAudio::hasWaiters(SoundId id) const {
    for (const auto& [pid, p] : playbacks_)
        if (!p.ended && p.sound == id && p.channel < 0) return true;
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
        queue({id, {}, s.bytes, kHeadBytes});
    }
    queue({id, {}, s.bytes, 0});
}

// Frees what nobody needs: the file once no Sound and no waiting playback can ask for a decoding, the
// decoded data once no playback sounds from it (a short sound's while it is loaded). The slot itself
// goes only in collect().
void MixerAudio::release(SoundId id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    SoundSlot& s = it->second;
    bool waiters = hasWaiters(id);
    if (!s.loaded && !waiters) s.bytes.reset();
    if (s.chunk && s.users == 0 && !waiters && !(s.keepDecoded && s.loaded)) {
        mix.FreeChunk(s.chunk);
        s.chunk = nullptr;
    }
    if (s.head && s.headUsers == 0 && (s.chunk || !waiters)) {
        mix.FreeChunk(s.head);
        s.head = nullptr;
    }
}

bool MixerAudio::SoundSlot::unused() const {
    return !loaded && users == 0 && headUsers == 0 && !decoding && !headDecoding && state != State::Reading;
}

// The one place slots and playbacks are erased: when the outermost public call returns, so no
// pointer or reference taken inside a call, and no loop over them, can outlive what it points to.
void MixerAudio::collect() {
    std::erase_if(playbacks_, [](const auto& kv) { return kv.second.ended; });
    std::erase_if(sounds_, [&](const auto& kv) { return kv.second.unused() && !hasWaiters(kv.first); });
}

MixerAudio::Call::Call(MixerAudio& a) : audio(a) { ++audio.depth_; }

MixerAudio::Call::~Call() {
    if (--audio.depth_ == 0) audio.collect();
}

void MixerAudio::waitForDecoding() {
    if (device_ != Device::Open) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && working_ == 0; });
}

void MixerAudio::update() {
    Call call(*this);
    std::vector<Done> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(done_);
    }
    reapFinished();
    for (auto& d : ready) {
        SoundSlot* s = slot(d.sound);
        if (!s) {  // cannot happen: a slot stays while its work is out
            if (d.chunk) mix.FreeChunk(d.chunk);
            continue;
        }
        if (d.read) {
            bool ok = d.bytes && (d.chunk || d.bytes->size() > kDecodeAtLoadBytes);
            s->state = ok ? SoundSlot::State::Ready : SoundSlot::State::Failed;
            if (d.chunk) {
                s->keepDecoded = true;
                s->chunk = d.chunk;
            } else if (ok) {
                s->bytes = std::move(d.bytes);
            }
        } else if (d.head) {
            s->headDecoding = false;
            if (d.chunk && !s->chunk && !s->head) {
                s->head = d.chunk;
                std::vector<PlaybackId> due;
                for (auto& [id, p] : playbacks_)
                    if (!p.ended && p.sound == d.sound && p.channel < 0 && headFits(p)) due.push_back(id);
                for (PlaybackId id : due) start(id, playbacks_.at(id));
            } else if (d.chunk) {
                mix.FreeChunk(d.chunk);  // the whole came first
            }
            release(d.sound);
            continue;
        } else {
            s->decoding = false;
            if (!d.chunk) s->state = SoundSlot::State::Failed;
            else if (s->chunk) mix.FreeChunk(d.chunk);  // cannot happen: one decoding at a time
            else s->chunk = d.chunk;
            if (s->chunk) moveOffHead(d.sound);
        }
        if (s->state == SoundSlot::State::Failed) {
            if (def_.trace) def_.trace("sound: cannot load '" + s->path + "': " + d.error);
            s->bytes.reset();
        }
        std::vector<PlaybackId> due;
        for (auto& [id, p] : playbacks_)
            if (!p.ended && p.sound == d.sound && p.channel < 0) due.push_back(id);
        if (d.read && s->state == SoundSlot::State::Ready && !s->chunk)
            std::erase_if(due, [&](PlaybackId id) { return startStream(id, playbacks_.at(id), *s); });
        if (!due.empty() && s->state == SoundSlot::State::Ready && !s->chunk) {
            askDecoding(d.sound, *s);
        } else {
            for (PlaybackId id : due) start(id, playbacks_.at(id));
        }
        release(d.sound);
    }
}

// [SECTION] playbacks

PlaybackId MixerAudio::play(SoundId sound, double startMs, int loops, double volume) {
    Call call(*this);
    PlaybackId id = next_++;
    SoundSlot* s = slot(sound);
    if (!s || !s->loaded || device_ == Device::Failed || s->state == SoundSlot::State::Failed) return id;  // idle at once
    Playback& p = playbacks_[id];
    p.sound = sound;
    p.startMs = std::max(startMs, 0.0);
    p.loops = loops >= kLoopForever ? -1 : std::max(loops, 0);
    p.volume = std::clamp(volume, 0.0, 1.0);
    if (s->chunk) {
        reapFinished();
        start(id, p);
    } else if (s->state == SoundSlot::State::Ready && !startStream(id, p, *s)) {
        askDecoding(sound, *s);
    }
    return id;
}

void MixerAudio::start(PlaybackId id, Playback& p) {
    SoundSlot* s = slot(p.sound);
    bool fromHead = s && !s->chunk && s->head && headFits(p);
    Mix_Chunk* chunk = !s ? nullptr : fromHead ? s->head : s->chunk;
    // A playback moving on to the whole sound keeps its channel; the old use of it is over.
    int reuse = p.channel;
    p.channel = -1;
    auto fail = [&] {
        if (reuse >= 0) {
            mix.HaltChannel(reuse);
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
        int freq = 0, channels = 0;
        Uint16 format = 0;
        mix.QuerySpec(&freq, &format, &channels);
        Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        offset = p.resumeBytes > 0 ? Uint32(p.resumeBytes) : Uint32(std::floor(p.startMs / 1000.0 * freq)) * frameBytes;
        if (frameBytes == 0 || offset >= chunk->alen) {
            fail();
            return;
        }
        offset -= offset % frameBytes;
        // A view into the decoded buffer, not a copy; Mix_FreeChunk frees only the view.
        if (p.view) mix.FreeChunk(p.view);
        p.view = mix.QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (p.view) chunk = p.view;
    }
    int ch = reuse >= 0 ? reuse : freeChannel();
    mix.Volume(ch, int(std::lround(p.volume * MIX_MAX_VOLUME)));
    // Every channel counts what it mixes: the playback's position, and where a start decoded
    // first hands over to the whole.
    // Playing a channel that still plays drops its effects after they are registered: end it first.
    if (mix.Playing(ch)) mix.HaltChannel(ch);
    mix.UnregisterAllEffects(ch);
    bool counted = size_t(ch) < kCountedChannels;
    if (counted) {
        played_[size_t(ch)].store(0);
        mix.RegisterEffect(ch, countPlayed, nullptr, &played_[size_t(ch)]);
    }
    if (mix.PlayChannelTimed(ch, chunk, p.loops, -1) < 0) {
        reuse = ch;
        fail();
        return;
    }
    if (paused_) mix.Pause(ch);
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
        mix.Pause(ch);  // taken under the mixer's lock: no mixing of it from here on
        uint64_t at = p.played + played_[size_t(ch)].load();
        SoundSlot* s = slot(sound);
        --s->headUsers;
        p.fromHead = false;
        p.resumeBytes = at;
        start(id, p);
        p.resumeBytes = 0;
    }
    release(sound);
}

int MixerAudio::freeChannel() {
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] == 0 && !mix.Playing(int(ch))) return int(ch);
    int n = int(channelOwner_.size());
    int now = mix.AllocateChannels(n + 16);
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
        mix.HaltChannel(p.channel);
        channelOwner_[size_t(p.channel)] = 0;
        if (SoundSlot* s = slot(sound)) --(p.fromHead ? s->headUsers : s->users);
    }
    if (p.view) mix.FreeChunk(p.view);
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
        if (owner == 0 || mix.Playing(int(ch))) continue;
        Playback* found = playback(owner);
        SoundSlot* s = found ? slot(found->sound) : nullptr;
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
    if (!mix.Playing(p.channel)) {
        finish(id);
        return;
    }
    mix.Volume(p.channel, int(std::lround(p.volume * MIX_MAX_VOLUME)));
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
    if (mix.Playing(p->channel)) return true;
    finish(id);
    return false;
}

double MixerAudio::channelVolume(PlaybackId id) {
    Call call(*this);
    if (!playing(id)) return -1;
    const Playback& p = *playback(id);
    if (p.stream) return p.stream->volume.load() / double(MIX_MAX_VOLUME);
    return mix.Volume(p.channel, -1) / double(MIX_MAX_VOLUME);
}

bool MixerAudio::waiting(PlaybackId id) const {
    auto it = playbacks_.find(id);
    return it != playbacks_.end() && !it->second.ended && it->second.channel < 0 && !it->second.stream;
}

double MixerAudio::position(PlaybackId id) {
    Call call(*this);
    Playback* p = playback(id);
    if (!p || devFreq_ <= 0) return p ? p->startMs : -1;
    double frameBytes = 2.0 * devChannels_;  // the device's samples are 16 bits
    auto ms = [&](uint64_t bytes) { return double(bytes) / frameBytes / devFreq_ * 1000.0; };
    if (p->stream) return double(p->stream->mixedFrames.load()) / devFreq_ * 1000.0;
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
    mix.Pause(-1);
    std::lock_guard lock(streamMutex_);
    streamsPaused_ = true;
}

void MixerAudio::resumeAll() {
    paused_ = false;
    if (device_ != Device::Open) return;
    mix.Resume(-1);
    std::lock_guard lock(streamMutex_);
    streamsPaused_ = false;
}

}  // namespace jt::sdl
