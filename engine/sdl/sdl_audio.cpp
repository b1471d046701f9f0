#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace jt::sdl {

MixerAudio::MixerAudio(MixerDef def) : def_(std::move(def)) {
    if (!def_.assetsDir.empty() && def_.assetsDir.back() != '/') def_.assetsDir += '/';
}

bool MixerAudio::open(std::string* error) {
    if (device_ != Device::Unopened) return device_ == Device::Open;
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        device_ = Device::Failed;
        // What waited for the device is dropped: sounds stay silent, playbacks idle.
        for (auto& s : sounds_) s.state = SoundSlot::State::Failed;
        playbacks_.clear();
        std::lock_guard lock(mutex_);
        jobs_.clear();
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
    int n = Mix_AllocateChannels(std::max(def_.channels, 1));
    channelOwner_.assign(size_t(n), 0);
    worker_ = std::thread([this] { decodeLoop(); });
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
    worker_.join();
    Mix_HaltChannel(-1);
    for (auto& [id, p] : playbacks_)
        if (p.view) Mix_FreeChunk(p.view);
    for (auto& d : decoded_)
        if (d.chunk) Mix_FreeChunk(d.chunk);
    for (auto& s : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// [SECTION] decoding

void MixerAudio::decodeLoop() {
    for (;;) {
        std::pair<SoundId, std::string> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++decoding_;
        }
        Decoded d{job.first, nullptr, {}};
        SDL_RWops* rw = SDL_RWFromFile(job.second.c_str(), "rb");
        if (rw) d.chunk = Mix_LoadWAV_RW(rw, 1);
        if (!d.chunk) d.error = SDL_GetError();  // SDL keeps errors per thread
        {
            std::lock_guard lock(mutex_);
            decoded_.push_back(std::move(d));
            --decoding_;
        }
        idle_.notify_all();
    }
}

SoundId MixerAudio::load(const std::string& path) {
    bool silent = device_ == Device::Failed;
    sounds_.push_back({path, nullptr, silent ? SoundSlot::State::Failed : SoundSlot::State::Loading});
    SoundId id = SoundId(sounds_.size());
    if (silent) return id;
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(id, def_.assetsDir + path);
    }
    wake_.notify_one();
    return id;
}

void MixerAudio::waitForDecoding() {
    if (device_ != Device::Open) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && decoding_ == 0; });
}

void MixerAudio::update() {
    std::vector<Decoded> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(decoded_);
    }
    reapFinished();
    for (auto& d : ready) {
        SoundSlot& s = sounds_[size_t(d.sound - 1)];
        s.chunk = d.chunk;
        s.state = d.chunk ? SoundSlot::State::Ready : SoundSlot::State::Failed;
        if (!d.chunk && def_.trace) def_.trace("sound: cannot load '" + s.path + "': " + d.error);
    }
    if (ready.empty()) return;
    std::vector<PlaybackId> due;
    for (auto& [id, p] : playbacks_)
        if (p.channel < 0 && sounds_[size_t(p.sound - 1)].state != SoundSlot::State::Loading) due.push_back(id);
    for (PlaybackId id : due) start(id, playbacks_.at(id));
}

// [SECTION] playbacks

PlaybackId MixerAudio::play(SoundId sound, double startMs, int loops, double volume) {
    PlaybackId id = next_++;
    if (sound < 1 || size_t(sound) > sounds_.size() || device_ == Device::Failed) return id;  // idle at once
    Playback& p = playbacks_[id];
    p.sound = sound;
    p.startMs = std::max(startMs, 0.0);
    p.loops = loops >= kLoopForever ? -1 : std::max(loops, 0);
    p.volume = std::clamp(volume, 0.0, 1.0);
    if (sounds_[size_t(sound - 1)].state != SoundSlot::State::Loading) {
        reapFinished();
        start(id, p);
    }
    return id;
}

void MixerAudio::start(PlaybackId id, Playback& p) {
    Mix_Chunk* chunk = sounds_[size_t(p.sound - 1)].chunk;
    if (!chunk) {
        finish(id);
        return;
    }
    if (p.startMs > 0) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        Uint32 offset = Uint32(std::floor(p.startMs / 1000.0 * freq)) * frameBytes;
        if (frameBytes == 0 || offset >= chunk->alen) {
            finish(id);
            return;
        }
        // A view into the decoded buffer, not a copy; Mix_FreeChunk frees only the view.
        p.view = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (p.view) chunk = p.view;
    }
    int ch = freeChannel();
    Mix_Volume(ch, int(std::lround(p.volume * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, p.loops) < 0) {
        finish(id);
        return;
    }
    p.channel = ch;
    channelOwner_[size_t(ch)] = id;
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
    auto it = playbacks_.find(id);
    if (it == playbacks_.end()) return;
    Playback& p = it->second;
    if (p.channel >= 0) {
        Mix_HaltChannel(p.channel);
        channelOwner_[size_t(p.channel)] = 0;
    }
    if (p.view) Mix_FreeChunk(p.view);
    playbacks_.erase(it);
}

// A channel is handed to a new playback only here on the main thread, after its owner is forgotten, so
// a stale handle can never reach a channel that now plays something else.
void MixerAudio::reapFinished() {
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] != 0 && !Mix_Playing(int(ch))) finish(channelOwner_[ch]);
}

void MixerAudio::stop(PlaybackId id) { finish(id); }

void MixerAudio::setVolume(PlaybackId id, double volume) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end()) return;
    Playback& p = it->second;
    p.volume = std::clamp(volume, 0.0, 1.0);
    if (p.channel < 0) return;
    if (!Mix_Playing(p.channel)) {
        finish(id);
        return;
    }
    Mix_Volume(p.channel, int(std::lround(p.volume * MIX_MAX_VOLUME)));
}

bool MixerAudio::playing(PlaybackId id) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end() || it->second.channel < 0) return false;
    if (Mix_Playing(it->second.channel)) return true;
    finish(id);
    return false;
}

double MixerAudio::channelVolume(PlaybackId id) {
    if (!playing(id)) return -1;
    return Mix_Volume(playbacks_.at(id).channel, -1) / double(MIX_MAX_VOLUME);
}

bool MixerAudio::waiting(PlaybackId id) const {
    auto it = playbacks_.find(id);
    return it != playbacks_.end() && it->second.channel < 0;
}

void MixerAudio::pauseAll() {
    if (device_ == Device::Open) Mix_Pause(-1);
}

void MixerAudio::resumeAll() {
    if (device_ == Device::Open) Mix_Resume(-1);
}

}  // namespace jt::sdl
