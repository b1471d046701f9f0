#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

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
    JT_MIX_FUNCTION(Init)
    JT_MIX_FUNCTION(LoadWAV_RW)
    JT_MIX_FUNCTION(OpenAudio)
    JT_MIX_FUNCTION(Pause)
    JT_MIX_FUNCTION(PlayChannelTimed)
    JT_MIX_FUNCTION(Playing)
    JT_MIX_FUNCTION(QuerySpec)
    JT_MIX_FUNCTION(QuickLoad_RAW)
    JT_MIX_FUNCTION(Quit)
    JT_MIX_FUNCTION(Resume)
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
        JT_MIX_FIND(Init)
        JT_MIX_FIND(LoadWAV_RW)
        JT_MIX_FIND(OpenAudio)
        JT_MIX_FIND(Pause)
        JT_MIX_FIND(PlayChannelTimed)
        JT_MIX_FIND(Playing)
        JT_MIX_FIND(QuerySpec)
        JT_MIX_FIND(QuickLoad_RAW)
        JT_MIX_FIND(Quit)
        JT_MIX_FIND(Resume)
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

}  // namespace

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
    int n = mix.AllocateChannels(std::max(def_.channels, 1));
    channelOwner_.assign(size_t(n), 0);
    worker_ = std::thread([this] { decodeLoop(); SDL_TLSCleanup(); });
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
    mix.HaltChannel(-1);
    for (auto& [id, p] : playbacks_)
        if (p.view) mix.FreeChunk(p.view);
    for (auto& d : decoded_)
        if (d.chunk) mix.FreeChunk(d.chunk);
    for (auto& s : sounds_)
        if (s.chunk) mix.FreeChunk(s.chunk);
    mix.CloseAudio();
    mix.Quit();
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
        if (rw) d.chunk = mix.LoadWAV_RW(rw, 1);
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
        mix.QuerySpec(&freq, &format, &channels);
        Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        Uint32 offset = Uint32(std::floor(p.startMs / 1000.0 * freq)) * frameBytes;
        if (frameBytes == 0 || offset >= chunk->alen) {
            finish(id);
            return;
        }
        // A view into the decoded buffer, not a copy; Mix_FreeChunk frees only the view.
        p.view = mix.QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (p.view) chunk = p.view;
    }
    int ch = freeChannel();
    mix.Volume(ch, int(std::lround(p.volume * MIX_MAX_VOLUME)));
    if (mix.PlayChannelTimed(ch, chunk, p.loops, -1) < 0) {
        finish(id);
        return;
    }
    p.channel = ch;
    channelOwner_[size_t(ch)] = id;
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
    auto it = playbacks_.find(id);
    if (it == playbacks_.end()) return;
    Playback& p = it->second;
    if (p.channel >= 0) {
        mix.HaltChannel(p.channel);
        channelOwner_[size_t(p.channel)] = 0;
    }
    if (p.view) mix.FreeChunk(p.view);
    playbacks_.erase(it);
}

// A channel is handed to a new playback only here on the main thread, after its owner is forgotten, so
// a stale handle can never reach a channel that now plays something else.
void MixerAudio::reapFinished() {
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] != 0 && !mix.Playing(int(ch))) finish(channelOwner_[ch]);
}

void MixerAudio::stop(PlaybackId id) { finish(id); }

void MixerAudio::setVolume(PlaybackId id, double volume) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end()) return;
    Playback& p = it->second;
    p.volume = std::clamp(volume, 0.0, 1.0);
    if (p.channel < 0) return;
    if (!mix.Playing(p.channel)) {
        finish(id);
        return;
    }
    mix.Volume(p.channel, int(std::lround(p.volume * MIX_MAX_VOLUME)));
}

bool MixerAudio::playing(PlaybackId id) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end() || it->second.channel < 0) return false;
    if (mix.Playing(it->second.channel)) return true;
    finish(id);
    return false;
}

double MixerAudio::channelVolume(PlaybackId id) {
    if (!playing(id)) return -1;
    return mix.Volume(playbacks_.at(id).channel, -1) / double(MIX_MAX_VOLUME);
}

bool MixerAudio::waiting(PlaybackId id) const {
    auto it = playbacks_.find(id);
    return it != playbacks_.end() && it->second.channel < 0;
}

void MixerAudio::pauseAll() {
    if (device_ == Device::Open) mix.Pause(-1);
}

void MixerAudio::resumeAll() {
    if (device_ == Device::Open) mix.Resume(-1);
}

}  // namespace jt::sdl
