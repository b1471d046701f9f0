// Feeds arbitrary bytes to the sound decoder the program uses: the whole file and its first part (as
// a long narration's start is decoded first), for the device formats the decoder widens itself and
// for one that goes through SDL's resampler; then as a stream, mixed a buffer at a time.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/sound_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace jt::sdl;
    // Bytes that do not look like an MP3 go to SDL_mixer's own decoders, which are not ours to fuzz.
    if (!looksLikeMp3(data, size)) return 0;
    static const DeviceFormat kDevices[] = {
        {44100, AUDIO_S16SYS, 2}, {48000, AUDIO_S16SYS, 2}, {22050, AUDIO_F32SYS, 1}};
    std::string error;
    for (const DeviceFormat& device : kDevices) {
        Pcm whole = decodeSound(data, size, device, &error);
        if (whole) {
            size_t frame = size_t(SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels);
            if (whole.size % frame != 0) __builtin_trap();  // a chunk must hold whole frames
        }
        Pcm head = decodeSound(data, size / 2, device, &error);
        (void)head;
    }
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(bytes, kDevices[0]);
    if (stream) {
        std::vector<uint8_t> out(512 * 4);
        for (int i = 0; i < 4096 && stream->mixInto(out.data(), 512, 128); ++i) {}
    }
    return 0;
}
