/*
 * Turns a whole sound file into one buffer of device samples, or an MP3 into samples made as they
 * are mixed. decodeSound picks the decoder from the first bytes, and each whole-file path ends in
 * adopt, which hands an SDL allocation to a Pcm. Mp3Stream feeds the entire file to libmpg123 at
 * once; mixInto then pulls blocks through decodeMore into pending_ and consumes them from taken_
 * on. Without JT_HAVE_MPG123 open gives null.
 */
#include "engine/sdl/sound_decoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#ifdef JT_HAVE_MPG123
#include <mpg123.h>
#endif

namespace jt::sdl {

void Pcm::Free::operator()(uint8_t* p) const { SDL_free(p); }

bool looksLikeMp3(const unsigned char* b, size_t n) {
    if (n >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
    // A frame header starts with eleven set bits: 0xff 0xfb passes (0xfb & 0xe0 is 0xe0), 0xff
    // 0x1b does not.
    return n >= 2 && b[0] == 0xff && (b[1] & 0xe0) == 0xe0;
}

namespace {

// The bytes must come from SDL's allocator, as Pcm frees them with SDL_free. Null gives a Pcm that
// tests false whatever its size, which is how a failed copy is noticed.
Pcm adopt(void* bytes, size_t size) {
    Pcm p;
    p.bytes.reset(static_cast<uint8_t*>(bytes));
    p.size = size;
    return p;
}

// Through SDL_mixer: it holds the mixer's lock while it decodes, so the sound card waits as long.
Pcm decodeWithMixer(const unsigned char* bytes, size_t n, std::string* error) {
    // The size parameter is an int, so a longer buffer is cut to INT32_MAX bytes.
    SDL_RWops* mem = SDL_RWFromConstMem(bytes, int(std::min<size_t>(n, size_t(INT32_MAX))));
    // The 1 makes SDL_mixer close mem whether or not the load succeeds.
    Mix_Chunk* chunk = mem ? Mix_LoadWAV_RW(mem, 1) : nullptr;
    if (!chunk) {
        *error = SDL_GetError();
        return {};
    }
    // The samples are SDL's allocation: taken over, the chunk itself freed.
    Pcm p = chunk->allocated ? adopt(chunk->abuf, chunk->alen) : Pcm{};
    // A chunk that does not own its samples cannot give them away, so they are copied. Asking for
    // at least one byte keeps an empty sound from looking like a failed allocation.
    if (!chunk->allocated) {
        void* copy = SDL_malloc(std::max<size_t>(chunk->alen, 1));
        if (copy) SDL_memcpy(copy, chunk->abuf, chunk->alen);
        p = adopt(copy, chunk->alen);
    }
    // p owns abuf now; with the flag still set, Mix_FreeChunk would free the samples a second
    // time.
    chunk->allocated = 0;
    Mix_FreeChunk(chunk);
    if (!p) *error = "out of memory";
    return p;
}

#ifdef JT_HAVE_MPG123

struct Mpg123Library {
    bool ready = mpg123_init() == MPG123_OK;  // a no-op on recent versions; once per process
};

bool mpg123Ready() {
    // The first caller runs mpg123_init while other threads wait for it; later calls only read the
    // result.
    static Mpg123Library lib;
    return lib.ready;
}

// The formats the narrations and effects come in, decoded as 16-bit samples; the decoder says nothing
// on standard error.
void acceptFormats(mpg123_handle* h, std::initializer_list<long> rates) {
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);  // a damaged file is told by our own trace line
    // Starts from no accepted format, so only 16-bit mono or stereo at the listed rates comes out;
    // the casts to Sint16 rely on that.
    mpg123_format_none(h);
    for (long rate : rates) mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}

Pcm decodeMp3(const unsigned char* bytes, size_t n, const DeviceFormat& device, std::string* error) {
    int err = 0;
    mpg123_handle* h = mpg123Ready() ? mpg123_new(nullptr, &err) : nullptr;
    if (!h) {
        *error = "cannot start the MP3 decoder";
        return {};
    }
    acceptFormats(h, {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L});
    std::vector<unsigned char> pcm;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open_feed(h) == MPG123_OK && mpg123_feed(h, bytes, n) == MPG123_OK) {
        unsigned char buf[64 * 1024];
        for (;;) {
            size_t got = 0;
            int r = mpg123_read(h, buf, sizeof buf, &got);
            if (r == MPG123_NEW_FORMAT) {
                mpg123_getformat(h, &rate, &channels, &encoding);
                continue;
            }
            // Kept before the result is looked at, since the read that reports the end can still
            // bring bytes. A file damaged partway yields what was decoded up to there.
            pcm.insert(pcm.end(), buf, buf + got);
            if (r != MPG123_OK) break;  // the end of what was fed, or an error
        }
    }
    mpg123_delete(h);
    if (pcm.empty() || rate <= 0 || channels <= 0 || channels > 2) {
        *error = "not an MP3 file this decoder can read";
        return {};
    }
    // The narrations' own format (mono, at half or all the device's rate) is widened here directly:
    // SDL's general resampler costs more than the decoding itself.
    bool sameRate = rate == device.freq, halfRate = rate * 2 == device.freq;
    if (device.format == AUDIO_S16SYS && device.channels == 2 && (sameRate || halfRate)) {
        // A frame is 2 * channels bytes: 4,000 bytes of mono are 2,000 frames, which at half the
        // device's rate become 4,000 output frames of 4 bytes each.
        size_t frames = pcm.size() / size_t(2 * channels);
        size_t outFrames = halfRate ? frames * 2 : frames;
        auto* out = static_cast<Sint16*>(SDL_malloc(std::max<size_t>(outFrames, 1) * 4));
        if (!out) {
            *error = "out of memory";
            return {};
        }
        const auto* in = reinterpret_cast<const Sint16*>(pcm.data());
        // Mono has only channel 0, so both sides get the same sample.
        auto sample = [&](size_t f, int c) { return int(in[f * size_t(channels) + size_t(c < channels ? c : 0)]); };
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < 2; ++c) {
                int a = sample(f, c);
                if (!halfRate) {
                    out[f * 2 + size_t(c)] = Sint16(a);
                    continue;
                }
                // Frames of 100 and 200 give 100, 150, 200, 200: each one, then the midpoint to
                // the next, the last repeated for want of a successor. The int sum cannot
                // overflow.
                int b = f + 1 < frames ? sample(f + 1, c) : a;
                out[f * 4 + size_t(c)] = Sint16(a);
                out[f * 4 + 2 + size_t(c)] = Sint16((a + b) / 2);
            }
        return adopt(out, outFrames * 4);
    }
    SDL_AudioStream* st = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels), int(rate), device.format,
                                             Uint8(device.channels), device.freq);
    if (!st) {
        *error = SDL_GetError();
        return {};
    }
    SDL_AudioStreamPut(st, pcm.data(), int(pcm.size()));
    // Gives the memory back before the output is allocated; clear() would keep the capacity.
    std::vector<unsigned char>().swap(pcm);
    // Without the flush the stream could hold back the last samples, and they would be missing
    // from len.
    SDL_AudioStreamFlush(st);
    int len = SDL_AudioStreamAvailable(st);
    auto* out = static_cast<Uint8*>(SDL_malloc(size_t(std::max(len, 1))));
    if (out) len = SDL_AudioStreamGet(st, out, len);
    SDL_FreeAudioStream(st);
    if (!out || len <= 0) {
        SDL_free(out);
        *error = "cannot convert the decoded sound";
        return {};
    }
    return adopt(out, size_t(len));
}

#endif  // JT_HAVE_MPG123

}  // namespace

Pcm decodeSound(const unsigned char* bytes, size_t n, const DeviceFormat& device, std::string* error) {
#ifdef JT_HAVE_MPG123
    // The choice is final: a failure in decodeMp3 is returned, not retried with SDL_mixer.
    if (looksLikeMp3(bytes, n)) return decodeMp3(bytes, n, device, error);
#else
    (void)device;
#endif
    return decodeWithMixer(bytes, n, error);
}

// [SECTION] streaming

#ifdef JT_HAVE_MPG123

struct Mp3Stream::Handle {
    mpg123_handle* h = nullptr;
    long rate = 0;
    int channels = 0;
    int deviceRate = 0;
    int16_t carry[2] = {0, 0};  // the frame before, for the halfway frames at half the device's rate
    bool hasCarry = false;

    ~Handle() {
        if (h) mpg123_delete(h);
    }
};

bool canStreamMp3() { return mpg123Ready(); }

std::unique_ptr<Mp3Stream> Mp3Stream::open(std::shared_ptr<const std::string> bytes, const DeviceFormat& device) {
    if (!bytes || !canStreamMp3() || device.format != AUDIO_S16SYS || device.channels != 2 ||
        !looksLikeMp3(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()))
        return nullptr;
    std::unique_ptr<Mp3Stream> st(new Mp3Stream());
    int err = 0;
    st->handle_ = std::make_unique<Handle>();
    Handle& d = *st->handle_;
    d.h = mpg123_new(nullptr, &err);
    if (!d.h) return nullptr;
    // A 48000 device accepts 48000 or 24000 and nothing else, the two rates decodeMore can turn
    // into device frames.
    acceptFormats(d.h, {long(device.freq), long(device.freq / 2)});
    // Held for the stream's life because rewind feeds the same bytes again.
    st->bytes_ = std::move(bytes);
    d.deviceRate = device.freq;
    if (mpg123_open_feed(d.h) != MPG123_OK ||
        mpg123_feed(d.h, reinterpret_cast<const unsigned char*>(st->bytes_->data()), st->bytes_->size()) != MPG123_OK)
        return nullptr;
    // The first block is decoded here, so a file it cannot read fails now rather than in silence.
    while (d.channels == 0 && st->decodeMore()) {}
    // channels is still 0 when the bytes ran out before a format was found.
    if (d.channels <= 0 || d.channels > 2 || (d.rate != device.freq && d.rate * 2 != device.freq)) return nullptr;
    return st;
}

// Defined where Handle is complete, which unique_ptr needs to delete it.
Mp3Stream::~Mp3Stream() = default;

bool Mp3Stream::rewind() {
    Handle& d = *handle_;
    mpg123_close(d.h);
    if (mpg123_open_feed(d.h) != MPG123_OK ||
        mpg123_feed(d.h, reinterpret_cast<const unsigned char*>(bytes_->data()), bytes_->size()) != MPG123_OK)
        return false;
    pending_.clear();
    taken_ = 0;
    ended_ = false;
    // Otherwise the new round's first frame would be blended with the last one played.
    d.hasCarry = false;
    mixed_.store(0, std::memory_order_relaxed);
    return true;
}

// Decodes the next block into pending_; false at the end.
bool Mp3Stream::decodeMore() {
    unsigned char in[16 * 1024];
    size_t got = 0;
    Handle& d = *handle_;
    int r = mpg123_read(d.h, in, sizeof in, &got);
    if (r == MPG123_NEW_FORMAT) {
        int encoding = 0;
        mpg123_getformat(d.h, &d.rate, &d.channels, &encoding);
        return true;
    }
    if (got > 0 && d.channels > 0 && d.channels <= 2 && (d.rate == d.deviceRate || d.rate * 2 == d.deviceRate)) {
        const auto* samples = reinterpret_cast<const Sint16*>(in);
        size_t frames = got / size_t(2 * d.channels);
        for (size_t f = 0; f < frames; ++f) {
            Sint16 now[2] = {samples[f * size_t(d.channels)],
                             samples[f * size_t(d.channels) + (d.channels > 1 ? 1 : 0)]};
            // At half rate, frames 100 and 200 give 100, 100, 150, 200: the first has no
            // predecessor and stands in for it. The carry outlives the call, so blocks join
            // without a step.
            if (d.rate * 2 == d.deviceRate) {
                // Halfway between the frame before and this one, then this one.
                Sint16 before[2] = {d.hasCarry ? d.carry[0] : now[0], d.hasCarry ? d.carry[1] : now[1]};
                for (int c = 0; c < 2; ++c) pending_.push_back(Sint16((int(before[c]) + now[c]) / 2));
            }
            pending_.push_back(now[0]);
            pending_.push_back(now[1]);
            d.carry[0] = now[0];
            d.carry[1] = now[1];
            d.hasCarry = true;
        }
    }
    // Samples from the final read are already in pending_, so false means only that no more will
    // follow; an error ends the stream the same way.
    return r == MPG123_OK;
}

#else

struct Mp3Stream::Handle {};

bool canStreamMp3() { return false; }

std::unique_ptr<Mp3Stream> Mp3Stream::open(std::shared_ptr<const std::string>, const DeviceFormat&) { return nullptr; }

Mp3Stream::~Mp3Stream() = default;

bool Mp3Stream::rewind() { return false; }

bool Mp3Stream::decodeMore() { return false; }

#endif  // JT_HAVE_MPG123

bool Mp3Stream::mixInto(uint8_t* out, int frames, int volume, int* mixed) {
    size_t want = size_t(frames) * 2;
    while (!ended_ && pending_.size() - taken_ < want) ended_ = !decodeMore();
    size_t have = std::min(want, pending_.size() - taken_);
    // Copied out because the erase below may remove these samples before they are mixed.
    scratch_.assign(pending_.begin() + long(taken_), pending_.begin() + long(taken_ + have));
    taken_ += have;
    // Relaxed order is enough: the count publishes no other data to its readers.
    mixed_.fetch_add(have / 2, std::memory_order_relaxed);
    if (mixed) *mixed = int(have / 2);
    // Erasing shifts what remains, so it waits until more than 65,536 samples (32,768 stereo
    // frames) are used up.
    if (taken_ > 1 << 16) {
        pending_.erase(pending_.begin(), pending_.begin() + long(taken_));
        taken_ = 0;
    }
    if (have > 0)
        SDL_MixAudioFormat(out, reinterpret_cast<const Uint8*>(scratch_.data()), AUDIO_S16SYS, Uint32(have * 2),
                           volume);
    // True while the decoder has not yet reported its end, even with nothing pending; the next
    // call then mixes nothing and returns false.
    return !(ended_ && taken_ >= pending_.size());
}

}  // namespace jt::sdl
