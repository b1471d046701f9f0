#pragma once
// Sound decoding: compressed bytes to samples of the audio device's format. MP3 goes through
// libmpg123 where the build has it (JT_HAVE_MPG123), which decodes without SDL_mixer's lock and can
// stream; other formats, and MP3 without it, through SDL_mixer's own decoders. Safe on any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jt::sdl {

/// The samples the device mixes.
struct DeviceFormat {
    int freq = 0;
    uint16_t format = 0;  ///< an SDL audio format
    int channels = 0;
};

/// Decoded samples in the device's format, in a buffer of SDL's allocator (a chunk can own it).
struct Pcm {
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, Free> bytes;
    size_t size = 0;
    explicit operator bool() const { return bytes != nullptr; }
};

/// Whether bytes start like an MP3 file (an ID3 tag or a frame header).
bool looksLikeMp3(const unsigned char* bytes, size_t n);

/// Decodes the first n bytes of a sound file; empty with the reason in *error when it cannot.
/// SDL_mixer's decoders need the device open; libmpg123's do not.
Pcm decodeSound(const unsigned char* bytes, size_t n, const DeviceFormat& device, std::string* error);

/// Decodes an MP3 a block at a time as it is mixed (long narrations, never decoded whole). Only with
/// libmpg123, for a 16-bit stereo device at the file's rate or twice it.
class Mp3Stream {
public:
    /// A stream of the bytes (kept alive by the stream), its first block decoded so that a file it
    /// cannot read fails now; null when it cannot be streamed.
    static std::unique_ptr<Mp3Stream> open(std::shared_ptr<const std::string> bytes, const DeviceFormat& device);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    /// Mixes up to `frames` device frames into out at volume (0..128), the count in *mixed when given;
    /// false once everything was mixed.
    bool mixInto(uint8_t* out, int frames, int volume, int* mixed = nullptr);
    /// Starts again from the beginning of the file (a looping sound's next round); false when it cannot.
    bool rewind();
    /// Device frames mixed so far.
    uint64_t mixedFrames() const { return mixed_.load(std::memory_order_relaxed); }
    size_t fileBytes() const { return bytes_ ? bytes_->size() : 0; }

private:
    Mp3Stream() = default;
    bool decodeMore();

    struct Handle;  // the decoder and what it has found of the file
    std::shared_ptr<const std::string> bytes_;
    std::unique_ptr<Handle> handle_;
    std::vector<int16_t> pending_;  // stereo device frames decoded, not yet mixed
    std::vector<int16_t> scratch_;
    size_t taken_ = 0;
    bool ended_ = false;
    std::atomic<uint64_t> mixed_{0};
};

/// Whether MP3 can be streamed in this build.
bool canStreamMp3();

}  // namespace jt::sdl
