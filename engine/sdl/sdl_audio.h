#pragma once
// Audio devices for the SDL application: SDL_mixer playback with decoding off the main thread, and a
// silent device for machines without sound.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound.h"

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

struct MixerDef {
    std::string assetsDir = "assets";                 ///< sound paths are relative to it
    std::function<void(const std::string&)> trace;   ///< one line per file that cannot be decoded
    int channels = 32;        ///< mixing channels at start; more are added when all are busy
    int bufferFrames = 512;   ///< device buffer; small keeps latency and closing time low
};

/// Loop counts from this value up mean "forever".
inline constexpr int kLoopForever = 1000000;

/// SDL_mixer playback. Every playback has a channel of its own, so effects and narrations never cut
/// each other. Files are decoded whole on a worker thread and handed to the main thread in update().
/// The device can be opened after loads and plays were asked for (the application opens it after its
/// first frame, to show content sooner); they wait for it.
class MixerAudio : public AudioDevice {
public:
    /// A device not open yet: loads and playbacks wait for open().
    explicit MixerAudio(MixerDef def);
    /// Opens the default audio device (SDL's audio subsystem included) and starts what waited for it.
    /// False, with the reason in *error, when there is none: the device then stays silent for good.
    bool open(std::string* error);
    /// Halts every playback, frees every sound and closes the device.
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    SoundId load(const std::string& path) override;
    /// Starts at once when the sound is decoded, else when update() delivers it; loops at or above
    /// kLoopForever play forever.
    PlaybackId play(SoundId sound, double startMs, int loops, double volume) override;
    void stop(PlaybackId playback) override;
    void setVolume(PlaybackId playback, double volume) override;
    /// Delivers decoded sounds and starts the playbacks waiting for them; forgets finished playbacks.
    void update() override;

    /// Whether a playback is sounding now (started, neither finished nor stopped).
    bool playing(PlaybackId playback);
    /// The volume (0..1) a playback's channel mixes at now; -1 when it is not sounding.
    double channelVolume(PlaybackId playback);
    /// Whether a playback still waits for its sound to be decoded.
    bool waiting(PlaybackId playback) const;
    /// Blocks until every load started so far is decoded or failed; update() still delivers them.
    void waitForDecoding();
    /// Pauses and resumes every channel (the application went to the background and back).
    void pauseAll();
    void resumeAll();

private:
    struct SoundSlot {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        enum class State { Loading, Ready, Failed } state = State::Loading;
    };
    struct Playback {
        SoundId sound = 0;
        double startMs = 0;
        int loops = 0;
        double volume = 1;
        int channel = -1;             ///< -1 while waiting for decoding
        Mix_Chunk* view = nullptr;    ///< the part of the sound from startMs on, when startMs > 0
    };
    struct Decoded {
        SoundId sound;
        Mix_Chunk* chunk;
        std::string error;
    };

    void decodeLoop();
    void start(PlaybackId id, Playback& p);
    void finish(PlaybackId id);
    void reapFinished();
    int freeChannel();

    MixerDef def_;
    std::vector<SoundSlot> sounds_;
    std::map<PlaybackId, Playback> playbacks_;  // waiting and sounding; ordered so waiters start in order
    std::vector<PlaybackId> channelOwner_;      // 0: free
    PlaybackId next_ = 1;
    enum class Device { Unopened, Open, Failed } device_ = Device::Unopened;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::pair<SoundId, std::string>> jobs_;
    std::vector<Decoded> decoded_;
    int decoding_ = 0;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace jt::sdl
