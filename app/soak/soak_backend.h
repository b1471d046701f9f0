#pragma once
// The lesson on the real SDL backends without a window, for the long-lesson memory benchmark and the
// damaged-assets tests: SDL_mixer audio (whatever SDL audio driver is chosen, e.g. dummy), threaded
// file reads, and SDL's software renderer drawing every frame into a memory surface. The caller steps
// time one frame per loop turn, so an hour of lesson runs as fast as the machine allows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/soak/soak.h"
#include "engine/stage.h"

namespace jt {
class Clip;
}

namespace jt::app {

struct Lesson;

struct BackendLessonDef {
    std::filesystem::path assets = "assets";
    uint64_t seed = 1;
    bool audio = true;   ///< false: no audio device at all (the program's silent device)
    bool render = true;  ///< draw the last frame of every frames() call offscreen
};

class BackendLesson {
public:
    BackendLesson(const Lesson& lesson, const BackendLessonDef& def);
    ~BackendLesson();
    BackendLesson(const BackendLesson&) = delete;
    BackendLesson& operator=(const BackendLesson&) = delete;

    Stage& stage() { return *stage_; }
    Clip& main() { return *main_; }
    /// Why the audio device did not open ("" when it did or when audio is off).
    const std::string& audioError() const { return audioError_; }
    bool audioOpen() const;

    /// n loop turns of one frame each; before each, the file reads and sound decodings started so far
    /// are waited for, so that the run does not depend on the machine's speed. The last frame is drawn.
    void frames(int n);
    /// Moves the pointer to the centre of the object a display path names, presses and releases;
    /// false when the path names nothing drawn.
    bool tap(const std::string& path);
    /// Trace lines written since the last call.
    std::vector<std::string> takeTrace();

private:
    struct Backends;
    std::unique_ptr<Backends> b_;
    std::unique_ptr<Stage> stage_;
    Clip* main_ = nullptr;
    std::string audioError_;
    std::vector<std::string> trace_;
};

/// One step of a walk through the lesson: a tap on a display path (or "back", the Back key), then
/// frames; `section` is where the step must have led ("" when it does not matter).
struct TourStep {
    std::string tap;
    int frames = 0;
    std::string section;
    bool move = false;  ///< a move between two sub-screens of a topic
};

/// Every sub-screen of both topics once, through the menus and the drawers' group and part buttons:
/// home, the sense-organ menu, its thirteen sub-screens, back home, the circulation menu, its six
/// sub-screens, back home. Each move leaves time for the screen to load and start its narration.
const std::vector<TourStep>& lessonTour();

/// One launch of the lesson for the soak on the real SDL backends: a window of SDL's dummy video driver
/// (540 x 960) whose software renderer draws the last turn of every command, the pointer and the
/// Back key through the window's input router, SDL_mixer on the audio driver SDL_AUDIODRIVER names
/// (dummy when unset), and the threaded file reads. Time is the lesson's clock stepped a frame per
/// turn as fast as the machine goes, while reads and decodings run on their threads, so they finish
/// in whatever order the machine gives them. Reads cannot be held here: a "loads" command waits until
/// every read and decoding in flight is done. Null, with the reason, when the window or the audio
/// device does not open.
std::unique_ptr<SoakTarget> openRealSession(const Lesson& lesson, const std::filesystem::path& assets, uint64_t seed,
                                            std::string& error);

/// The resident memory of this process in bytes (Linux; 0 elsewhere).
size_t residentBytes();

}  // namespace jt::app
