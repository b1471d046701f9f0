#pragma once
// Sound: a sound starts loading when created; play() returns a channel handle at once, which plays as
// soon as the sound is decoded unless it was stopped first. An idle handle ignores stop and volume.
// When the last copy of a Sound goes, the device is told it may let go of the sound's data; playbacks
// already started play on.

#include <cstdint>
#include <memory>
#include <string>

namespace jt {

using SoundId = int;
using PlaybackId = uint64_t;  ///< 0 is no playback

/// The device that loads and plays sounds (SDL_mixer, or the headless recorder).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts loading a file (relative to the assets folder); a missing or broken file stays silent.
    virtual SoundId load(const std::string& path) = 0;
    /// Starts a playback at startMs; loops 0 plays once, n plays n + 1 times. Never returns 0.
    virtual PlaybackId play(SoundId sound, double startMs, int loops, double volume) = 0;
    /// Stops a playback; a finished or stopped one is left alone.
    virtual void stop(PlaybackId playback) = 0;
    /// Changes a playback's volume (0..1); a finished or stopped one is left alone.
    virtual void setVolume(PlaybackId playback, double volume) = 0;
    /// Delivers finished decoding on the main thread (called once per loop turn).
    virtual void update() {}
    /// No Sound needs this sound any more: its data may go once no playback uses it. Later plays of
    /// the id stay silent.
    virtual void unload(SoundId sound) { (void)sound; }
    /// Where a playback is in its sound, in ms, as far as the device has played it (a looping one
    /// counts from the start of its current round); -1 when idle, finished, stopped or unknown.
    virtual double position(PlaybackId playback) {
        (void)playback;
        return -1;
    }
    /// Holds every playback where it is (music, narration, effects, and ones started meanwhile).
    virtual void pauseAll() {}
    /// Lets every playback held by pauseAll() go on from where it was.
    virtual void resumeAll() {}
};

/// A handle to one playback, or idle.
class SoundChannel {
public:
    SoundChannel() = default;
    SoundChannel(AudioDevice* device, PlaybackId id) : device_(device), id_(id) {}
    bool idle() const { return id_ == 0; }
    PlaybackId id() const { return id_; }
    /// Stops the playback; does nothing on an idle handle.
    void stop() const {
        if (device_ && id_) device_->stop(id_);
    }
    /// Changes the playback's volume; does nothing on an idle handle.
    void setVolume(double v) const {
        if (device_ && id_) device_->setVolume(id_, v);
    }
    /// The device's position of the playback in ms (AudioDevice::position); -1 on an idle handle.
    double position() const { return device_ && id_ ? device_->position(id_) : -1; }

private:
    AudioDevice* device_ = nullptr;
    PlaybackId id_ = 0;
};

/// A loaded sound file. Copies share the loaded sound; the device must outlive every copy.
class Sound {
public:
    Sound(AudioDevice& device, std::string path)
        : device_(&device), path_(std::move(path)), loaded_(std::make_shared<Loaded>(device, device.load(path_))) {}
    const std::string& path() const { return path_; }
    /// Starts a playback from startMs with a loop count and volume; returns its handle at once.
    SoundChannel play(double startMs = 0, int loops = 0, double volume = 1) const {
        return {device_, device_->play(loaded_->id, startMs, loops, volume)};
    }

private:
    struct Loaded {
        Loaded(AudioDevice& d, SoundId i) : device(d), id(i) {}
        ~Loaded() { device.unload(id); }
        Loaded(const Loaded&) = delete;
        Loaded& operator=(const Loaded&) = delete;
        AudioDevice& device;
        SoundId id;
    };
    AudioDevice* device_;
    std::string path_;
    std::shared_ptr<const Loaded> loaded_;
};

}  // namespace jt
