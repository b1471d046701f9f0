#pragma once
// Audio devices for the SDL application: SDL_mixer playback with decoding off the main thread, and a
// silent device for machines without sound.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/sdl/sound_decoder.h"
#include "engine/sdl/sound_store.h"
#include "engine/sound.h"
#include "engine/work_queue.h"

struct Mix_Chunk;

namespace jt::sdl {

/// Plays nothing and hands out handles as a real device would: for machines without sound.
class SilentAudio : public AudioDevice {
public:
    SoundId load(const std::string&) override { return ++sounds_; }
    PlaybackId play(SoundId, double, int, double) override { return ++playbacks_; }
    void stop(PlaybackId) override {}
    void setVolume(PlaybackId, double) override {}

private:
    SoundId sounds_ = 0;
    PlaybackId playbacks_ = 0;
};

/// Sounds whose file is at most this big are decoded when loaded and kept decoded while a Sound
/// holds them (effects: a click is played often and must start at once).
inline constexpr size_t kDecodeAtLoadBytes = 32 * 1024;

struct MixerDef {
    std::string assetsDir = "assets";               ///< sound paths are relative to it
    std::function<void(const std::string&)> trace;  ///< one line per file that cannot be decoded
    int channels = 32;                              ///< mixing channels at start; more are added when all are busy
    /// Device buffer in frames: SDL_mixer's own default, about 46 ms at 44.1 kHz. The music is mixed
    /// 21 times a second, not 86 as at 512 (each wake of the audio thread costs more than the mixing);
    /// a click is mixed at most one buffer after its play call; closing takes about 0.1 s.
    int bufferFrames = 2048;
    std::function<void()> onWork = {};              ///< called on the worker after each read or decoding (wakes a loop)
    /// Threads that read and decode; 0 (a platform without threads): update() does it in slices of
    /// about sliceMs on the main thread.
    unsigned workers = 1;
    double sliceMs = 4;
    /// Sounds from this size of file up are streamed when played from their start: decoded a little
    /// at a time on the sound card's thread, never whole (a narration of 40 s is 7 MB decoded; the
    /// music, 48 s looping, 8.5 MB). Smaller ones are decoded when loaded (kDecodeAtLoadBytes).
    size_t streamFromBytes = kDecodeAtLoadBytes;
};

/// Loop counts from this value up mean "forever".
inline constexpr int kLoopForever = 1000000;

/// The device's face: SDL_mixer playback over the store of loaded sounds (sound_store.h) and the
/// decoders (sound_decoder.h). Every playback has a channel of its own, so effects and narrations never cut
/// each other. A worker thread reads each file's compressed bytes when the sound is loaded; a longer
/// sound is streamed from them as it plays, or, played from elsewhere than its start (or smaller than
/// MixerDef::streamFromBytes), decoded on the worker when a playback asks for it and freed when its
/// last playback ends, so ten narrations loaded for a screen hold ten compressed files and at most the
/// decoded copy of the one that plays. Decoded sounds reach the main thread in update().
/// The device can be opened after loads and plays were asked for (the application opens it after its
/// first frame, to show content sooner); they wait for it.
class MixerAudio : public AudioDevice {
public:
    /// A device not open yet: loads and playbacks wait for open().
    explicit MixerAudio(MixerDef def);
    /// Opens the default audio device (SDL's audio subsystem included) and starts what waited for it.
    /// False, with the reason in *error, when there is none: the device then stays silent for good.
    bool open(std::string* error);
    /// Halts every playback, frees every sound and closes the device. Never waits for a read or a
    /// decoding in progress: what it makes is dropped.
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    SoundId load(const std::string& path) override;
    /// Starts at once when the sound is decoded, else when update() delivers it; loops at or above
    /// kLoopForever play forever.
    PlaybackId play(SoundId sound, double startMs, int loops, double volume) override;
    /// Stops a playback; one still waiting for its decoding never starts.
    void stop(PlaybackId playback) override;
    void setVolume(PlaybackId playback, double volume) override;
    /// Delivers read and decoded sounds and starts the playbacks waiting for them; forgets finished
    /// playbacks and frees decoded data no playback needs. The loop calls it every turn, and as soon as
    /// onWork says something is done, so a narration starts as soon as it is decoded.
    void update() override;
    /// The sound's data goes once no playback uses it.
    void unload(SoundId sound) override;

    /// Whether a playback is sounding now (started, neither finished nor stopped).
    bool playing(PlaybackId playback);
    /// The volume (0..1) a playback's channel mixes at now; -1 when it is not sounding.
    double channelVolume(PlaybackId playback);
    /// Whether a playback still waits for its sound to be decoded.
    bool waiting(PlaybackId playback) const;
    /// Blocks until every read and decoding started so far is done; update() still delivers them.
    void waitForDecoding();
    /// From what the mixer has mixed of the playback (a stream: what it decoded and mixed).
    double position(PlaybackId playback) override;
    /// Pauses every channel and stream, and starts later playbacks paused, until resumeAll().
    void pauseAll() override;
    void resumeAll() override;

    /// What the device holds, for tests and benchmarks.
    struct Held {
        size_t sounds = 0;           ///< sounds known (loaded and not unloaded, or still playing)
        size_t compressedBytes = 0;  ///< file bytes kept for decoding on play
        size_t decodedBytes = 0;     ///< decoded sample bytes held
        size_t decodedSounds = 0;
    };
    Held held() const;

private:
    struct Stream;
    using Bytes = SoundSlot::Bytes;
    struct Playback {
        SoundId sound = 0;
        double startMs = 0;
        int loops = 0;
        double volume = 1;
        int channel = -1;                ///< -1 while waiting for decoding
        Mix_Chunk* view = nullptr;       ///< the part of the sound from startMs on, when startMs > 0
        bool fromHead = false;           ///< sounding from the sound's decoded start
        uint64_t played = 0;             ///< bytes into the sound where the channel started
        uint64_t roundBytes = 0;         ///< bytes of the chunk the channel plays (one loop)
        uint64_t resumeBytes = 0;        ///< set while moving on to the whole sound: where to go on
        std::shared_ptr<Stream> stream;  ///< set when streamed rather than decoded
        bool ended = false;              ///< stopped or finished; erased when the public call returns
    };
    // Held for the length of every public call: slots and playbacks are erased only when the
    // outermost one returns, never under a pointer or a loop of the call.
    struct Call {
        explicit Call(MixerAudio& a);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        MixerAudio& audio;
    };
    enum class Work { Read, Head, Whole };
    struct Done {
        SoundId sound = 0;
        Work work = Work::Read;
        Bytes bytes;  ///< what was read
        Pcm pcm;      ///< what was decoded
        std::string error;
    };

    void queue(SoundId sound, Work work, std::string file, Bytes bytes, size_t limit);
    void deliver(Done& d);
    void start(PlaybackId id, Playback& p);
    void finish(PlaybackId id);
    void reapFinished();
    int freeChannel();
    void askDecoding(SoundId id, SoundSlot& s);
    bool startStream(Playback& p, SoundSlot& s);
    void stopStream(Playback& p);
    static void mixStreams(void* self, unsigned char* out, int len);
    static void mixStream(Stream& st, unsigned char* out, int frames);
    void moveOffHead(SoundId sound);
    static bool headFits(const Playback& p);
    void release(SoundId id);
    bool hasWaiters(SoundId id) const;
    Playback* playback(PlaybackId id);  ///< null when unknown or ended
    void collect();

    MixerDef def_;
    SoundStore store_;
    std::map<PlaybackId, Playback> playbacks_;  // waiting and sounding; ordered so waiters start in order
    std::vector<PlaybackId> channelOwner_;      // 0: free
    // Long narrations played through the mixer's music hook, decoded as they play.
    std::mutex streamMutex_;
    std::vector<std::shared_ptr<Stream>> streams_;
    bool streamsPaused_ = false;
    static constexpr size_t kCountedChannels = 256;
    std::unique_ptr<std::atomic<uint64_t>[]> played_ { new std::atomic<uint64_t>[ kCountedChannels ] };  // per channel
    PlaybackId next_ = 1;
    int depth_ = 0;        // public calls in progress (Call)
    bool paused_ = false;  // pauseAll() until resumeAll()
    enum class Device { Unopened, Open, Failed } device_ = Device::Unopened;
    DeviceFormat format_;                            // the device's, for decoding
    std::vector<std::function<void()>> beforeOpen_;  // work asked for before the device opened
    std::unique_ptr<WorkQueue<Done>> work_;          // reads and decodings; made when the device opens
};

}  // namespace jt::sdl
