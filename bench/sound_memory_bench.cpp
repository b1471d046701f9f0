// Sound memory over many screens, with SDL_mixer on the audio driver SDL_AUDIODRIVER names (dummy
// where there is no sound card), the device updated once per 30 fps loop turn as the window does:
//   sound_memory_bench [HOMES [VISITS]]   (defaults 200 and 100)
// A return home makes the click, correct-answer, music and home narration sounds anew and plays the
// music and the narration; a panel-like visit makes ten narrations, plays one (stopping the narration
// before it, as the narrator channel does) and removes them all. Prints resident memory after the
// first round and after the last of each kind, the growth, and the longest time from a narration's
// play call to its sounding.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/sdl_audio.h"

namespace {

double residentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The window's loop: asleep until the next turn or until the device's worker says it has finished
// something, then the device is updated.
struct Wake {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    void signal() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        cv.notify_one();
    }
};

struct Loop {
    jt::sdl::MixerAudio& audio;
    Wake& wake;
    double maxStartMs = 0;
    size_t maxDecoded = 0;
    std::vector<double> starts = {};
    double nextTurn = nowMs();

    void turn() {
        std::unique_lock lock(wake.mutex);
        while (!wake.done && nowMs() < nextTurn)
            wake.cv.wait_for(lock, std::chrono::duration<double, std::milli>(nextTurn - nowMs()));
        wake.done = false;
        lock.unlock();
        if (nowMs() >= nextTurn) nextTurn += 1000.0 / 30;
        audio.update();
        maxDecoded = std::max(maxDecoded, audio.held().decodedSounds);
    }
    // Turns until a narration sounds; returns false if it never does within two seconds.
    bool untilSounding(jt::PlaybackId id) {
        double t0 = nowMs();
        while (!audio.playing(id)) {
            if (nowMs() - t0 > 2000) return false;
            turn();
        }
        maxStartMs = std::max(maxStartMs, nowMs() - t0);
        starts.push_back(nowMs() - t0);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    int homes = argc > 1 ? std::atoi(argv[1]) : 200;
    int visits = argc > 2 ? std::atoi(argv[2]) : 100;
    std::string assets = JT_ASSETS_DIR;
    std::vector<std::string> narrations;
    for (const auto& e : std::filesystem::directory_iterator(assets + "/mp3")) {
        std::string name = e.path().filename().string();
        if (name[0] != '_' && e.path().extension() == ".mp3") narrations.push_back("mp3/" + name);
    }
    std::sort(narrations.begin(), narrations.end());
    if (narrations.size() < 10) return std::fprintf(stderr, "sound_memory_bench: too few narrations\n"), 1;

    Wake wake;
    jt::sdl::MixerDef def{assets, [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); }};
    def.onWork = [&wake] { wake.signal(); };
    jt::sdl::MixerAudio audio(def);
    std::string why;
    if (!audio.open(&why)) return std::fprintf(stderr, "sound_memory_bench: %s\n", why.c_str()), 1;
    Loop loop{audio, wake};

    // Returns home: the home screen's four sounds made anew each time.
    double homeFirst = 0, homeLast = 0;
    {
        std::vector<std::unique_ptr<jt::Sound>> sounds;
        jt::SoundChannel music, narration;
        for (int round = 1; round <= homes; ++round) {
            music.stop();
            narration.stop();
            sounds.clear();
            for (const char* f : {"mp3/_SFX_click.mp3", "mp3/_SFX_correct.mp3", "mp3/_BGM.mp3", "mp3/Home.mp3"})
                sounds.push_back(std::make_unique<jt::Sound>(audio, f));
            loop.turn();
            sounds[0]->play();
            music = sounds[2]->play(0, jt::sdl::kLoopForever, 0.5);
            narration = sounds[3]->play();
            if (!loop.untilSounding(narration.id())) return std::fprintf(stderr, "narration never started\n"), 1;
            if (round == 1) homeFirst = residentMb();
        }
        homeLast = residentMb();
        music.stop();
        narration.stop();
    }
    // Panel-like visits: ten narrations each, one played.
    double visitFirst = 0, visitLast = 0;
    {
        jt::SoundChannel narration;
        for (int visit = 1; visit <= visits; ++visit) {
            std::vector<std::unique_ptr<jt::Sound>> panel;
            for (int k = 0; k < 10; ++k)
                panel.push_back(
                    std::make_unique<jt::Sound>(audio, narrations[size_t(visit * 10 + k) % narrations.size()]));
            loop.turn();
            narration.stop();
            narration = panel[size_t(visit) % 10]->play();
            if (!loop.untilSounding(narration.id())) return std::fprintf(stderr, "narration never started\n"), 1;
            loop.turn();
            if (visit == 1) visitFirst = residentMb();
        }  // each visit's screen goes with its sounds; the narration plays on
        visitLast = residentMb();
        narration.stop();
    }
    std::printf("homes %d rss_first_mb %.1f rss_last_mb %.1f growth_mb %.2f\n", homes, homeFirst, homeLast,
                homeLast - homeFirst);
    std::printf("visits %d rss_first_mb %.1f rss_last_mb %.1f growth_mb %.2f\n", visits, visitFirst, visitLast,
                visitLast - visitFirst);
    jt::sdl::MixerAudio::Held h = audio.held();
    std::fprintf(stderr, "held: %zu sounds, %zu compressed bytes, %zu decoded bytes\n", h.sounds, h.compressedBytes,
                 h.decodedBytes);
    std::sort(loop.starts.begin(), loop.starts.end());
    std::printf("narration_start_median_ms %.1f max_ms %.1f decoded_sounds_max %zu\n",
                loop.starts[loop.starts.size() / 2], loop.maxStartMs, loop.maxDecoded);
    return 0;
}
