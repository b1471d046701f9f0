/*
 * Reads a script line by line, splits each line into words and lets a Runner carry it out on the
 * headless host, its stage or the object a path names. Whatever a command cannot do is thrown as a
 * ScriptError and caught in runScenario, the one place that knows the line number, so the first
 * failure ends the run. Trace lines of the host and the answers of commands go to the same stream
 * and so appear in the order they happen.
 */
#include "app/scenario.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/lesson.h"
#include "app/options.h"
#include "app/paths.h"
#include "engine/clip.h"
#include "engine/focus.h"
#include "engine/format.h"
#include "engine/graphics.h"
#include "engine/headless/headless.h"

namespace jt::app {
namespace {

struct ScriptError {
    std::string message;
};

// Splits at whitespace, so a blank line gives an empty list. There is no quoting: a name or file
// with a blank in it cannot be one argument.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Limits of what one command may ask for: beyond them a script would hang the run for hours or send
// the pointer where no coordinate means anything.
constexpr double kMaxWaitMs = 3600000;  // one hour
constexpr int kMaxMoveSteps = 10000;
constexpr double kMaxCoordinate = 100000;  // stage units; the stage is 1080 x 1920

// A finite decimal number; "nan", "inf" and the like are refused.
double number(const std::string& s) {
    double v = 0;
    if (!parseNumber(s, v) || !std::isfinite(v)) throw ScriptError{"bad number '" + s + "'"};
    return v;
}

// The end pointer must reach the end of the text, or "12x" would pass as 12. A number too large
// for an int is refused through the error code before the range is looked at.
int wholeNumber(const std::string& s, int lo, int hi, const char* what) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi)
        throw ScriptError{"bad " + std::string(what) + " '" + s + "': use a whole number from " + std::to_string(lo) +
                          " to " + std::to_string(hi)};
    return v;
}

// The keys a script may press by name.
struct KeyName {
    const char* name;
    Key key;
};
// Two names may share a key, as escape and backspace do. Names must stay distinct, since the
// lookup in run() goes through the whole table and the last match wins.
constexpr KeyName kKeyNames[] = {
    {"tab", Key::Tab},
    {"shift+tab", Key::BackTab},
    {"enter", Key::Enter},
    {"space", Key::Space},
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"pageup", Key::PageUp},
    {"pagedown", Key::PageDown},
    {"home", Key::Home},
    {"end", Key::End},
    {"escape", Key::Back},
    {"backspace", Key::Back},
    {"f11", Key::ToggleFullscreen},
};
constexpr double kMaxWheelSteps = 1000;

// The message quotes the word from the script, not the parsed number. The limit itself is still
// allowed.
double coordinate(double v, const std::string& shown) {
    if (std::fabs(v) > kMaxCoordinate)
        throw ScriptError{"bad coordinate '" + shown + "': the pointer stays within -100000 to 100000"};
    return v;
}

// Keeps references only, so the host, the main stage, the stream and the options must outlive it.
// It remembers nothing between commands; the pointer's position, for instance, is asked of the
// stage each time.
class Runner {
public:
    Runner(headless::Host& host, Clip& main, std::ostream& out, const ScenarioOptions& opt)
        : host_(host), main_(main), out_(out), opt_(opt) {}

    // Needs at least the command word in w, which runScenario ensures by skipping blank lines;
    // without it w[0] and the subtraction in args would be out of range.
    void run(const std::vector<std::string>& w) {
        const std::string& cmd = w[0];
        auto args = [&](size_t lo, size_t hi) {
            if (w.size() - 1 < lo || w.size() - 1 > hi)
                throw ScriptError{"wrong number of arguments for '" + cmd + "'"};
        };
        Stage& stage = host_.stage();
        if (cmd == "tap") {
            args(1, 1);
            Point p = centre(w[1]);
            host_.tapAt(p);
        } else if (cmd == "press" || cmd == "release") {
            args(0, 1);
            // With a path the pointer is first moved to the object's centre, so the stage sees the
            // move before the press or release; without one the action happens where the pointer
            // already is.
            Point p = w.size() == 2 ? centre(w[1]) : stage.pointer();
            if (w.size() == 2) stage.pointerMove(p);
            if (cmd == "press") stage.pointerDown(p);
            else stage.pointerUp(p);
        } else if (cmd == "pointer") {
            args(2, 2);
            stage.pointerMove({coordinate(number(w[1]), w[1]), coordinate(number(w[2]), w[2])});
        } else if (cmd == "move") {
            args(2, 3);
            double dx = coordinate(number(w[1]), w[1]), dy = coordinate(number(w[2]), w[2]);
            int steps = w.size() == 4 ? wholeNumber(w[3], 1, kMaxMoveSteps, "step count") : 1;
            Point start = stage.pointer();
            // Each offset has passed the limit alone, but the sum may not: from x 60000 an offset
            // of 50000 would end at 110000. The test comes before the loop, so a refused move
            // sends no steps at all.
            if (std::fabs(start.x + dx) > kMaxCoordinate || std::fabs(start.y + dy) > kMaxCoordinate)
                throw ScriptError{"move would take the pointer to " + formatNumber(start.x + dx) + " " +
                                  formatNumber(start.y + dy) + ", beyond -100000 to 100000"};
            // Every step is worked out from the start and not from the step before, so rounding
            // does not pile up. A move of 90 0 in 3 steps from x 100 goes to 130, 160 and 190.
            for (int i = 1; i <= steps; ++i) stage.pointerMove({start.x + dx * i / steps, start.y + dy * i / steps});
        } else if (cmd == "send") {
            args(2, 2);
            EventType type;
            if (w[1] == "press") type = EventType::Press;
            else if (w[1] == "release") type = EventType::Release;
            else if (w[1] == "move") type = EventType::Move;
            else if (w[1] == "leave") type = EventType::Leave;
            else throw ScriptError{"unknown event '" + w[1] + "'; use press, release, move or leave"};
            // The event goes to the named object itself, with no position and without moving the
            // pointer.
            stage.dispatchTo(find(w[2]), type);
        } else if (cmd == "back") {
            args(0, 0);
            host_.back();
        } else if (cmd == "key") {
            args(1, 1);
            const KeyName* k = nullptr;
            for (const KeyName& row : kKeyNames)
                if (w[1] == row.name) k = &row;
            if (!k) {
                std::string names;
                for (const KeyName& row : kKeyNames) names += std::string(names.empty() ? "" : ", ") + row.name;
                throw ScriptError{"unknown key '" + w[1] + "'; use " + names};
            }
            stage.keyDown(k->key);
        } else if (cmd == "wheel") {
            args(1, 1);
            double steps = number(w[1]);
            if (std::fabs(steps) > kMaxWheelSteps)
                throw ScriptError{"bad wheel '" + w[1] + "': use notches from -1000 to 1000"};
            stage.wheel(steps);
        } else if (cmd == "close") {
            args(0, 0);
            // A close request no one answers ends the program, as the window's does.
            if (!stage.keyDown(Key::CloseRequest)) stage.requestExit();
        } else if (cmd == "focus") {
            args(0, 1);
            FocusRing* ring = focusRing();
            if (!ring) throw ScriptError{"focus: the lesson has no focus ring"};
            if (w.size() == 2) {
                if (!ring->focusOn(*find(w[1])))
                    throw ScriptError{"'" + w[1] + "' cannot take the focus (not a button the pupil could tap now)"};
            } else {
                DisplayObject* f = ring->focused();
                out_ << "focus: " << (f ? pathOf(*f) : "-") << "\n";
            }
        } else if (cmd == "frames") {
            args(1, 1);
            host_.frames(wholeNumber(w[1], 0, int(kMaxFrames), "frame count"));
        } else if (cmd == "wait") {
            args(1, 1);
            double ms = number(w[1]);
            if (ms < 0 || ms > kMaxWaitMs)
                throw ScriptError{"bad wait '" + w[1] + "': use milliseconds from 0 to 3600000 (one hour)"};
            host_.wait(ms);
        } else if (cmd == "loads") {
            args(1, 1);
            if (w[1] == "hold") host_.files().hold();
            else if (w[1] == "release") host_.files().release();
            else if (w[1] == "fail") host_.files().fail();
            else throw ScriptError{"unknown loads mode '" + w[1] + "'; use hold, release or fail"};
        } else if (cmd == "print") {
            args(1, 1);
            if (w[1] == "section") {
                // The word is taken before any path lookup, so an instance that is itself called
                // section has to be printed as stage.section.
                std::string l = main_.currentLabel();
                out_ << "section: " << (l.empty() ? "-" : l) << "\n";
            } else {
                print(w[1], *find(w[1]));
            }
        } else if (cmd == "field") {
            args(2, 2);
            DisplayObject* o = find(w[1]);
            auto v = o->field(w[2]);
            if (!v) throw ScriptError{"'" + w[1] + "' has no field '" + w[2] + "'"};
            out_ << w[1] << "." << w[2] << " = " << formatField(*v) << "\n";
        } else if (cmd == "sounds") {
            args(0, 0);
            for (const std::string& line : host_.audio().takeLog()) out_ << line << "\n";
        } else if (cmd == "screenshot") {
            args(1, 1);
            std::string error;
            // The callback may be empty, and calling an empty std::function throws an exception
            // that runScenario does not catch, so it is tested first.
            if (!opt_.screenshot) throw ScriptError{"screenshot: no renderer in this build"};
            if (!opt_.screenshot(stage, w[1], error)) throw ScriptError{"screenshot: " + error};
        } else {
            throw ScriptError{"unknown command '" + cmd + "'"};
        }
    }

private:
    // Turns a failed lookup into a ScriptError, so callers may use the result without a null
    // check.
    DisplayObject* find(const std::string& path) {
        std::string error;
        DisplayObject* o = resolvePath(main_, path, error);
        if (!o) throw ScriptError{error};
        return o;
    }

    // Looks only at the stage's direct children, and anew for each focus command, so no pointer to
    // the ring is kept.
    FocusRing* focusRing() {
        Stage& stage = host_.stage();
        for (size_t i = 0; i < stage.childCount(); ++i)
            if (auto* r = dynamic_cast<FocusRing*>(stage.childAt(i))) return r;
        return nullptr;
    }

    // The object's path from the main stage, by instance names ("@Class" for an unnamed one).
    std::string pathOf(const DisplayObject& o) const {
        // Climbs from the object through its parents, putting each segment in front, and stops at
        // the main stage, which is not part of the path.
        std::string path;
        for (const DisplayObject* p = &o; p && p != &main_; p = p->parent()) {
            std::string seg = p->name().empty() ? "@" + p->className() : p->name();
            path = path.empty() ? seg : seg + "." + path;
        }
        return path;
    }

    // Aims at the middle of the object's bounds in stage coordinates, which for an irregular shape
    // need not lie on something drawn.
    Point centre(const std::string& path) {
        DisplayObject* o = find(path);
        auto b = o->stageBounds();
        if (!b) throw ScriptError{"'" + path + "' draws nothing to tap"};
        return b->centre();
    }

    // An object that is not a Clip is reported as frame 1 without a label, so every line has the
    // same fields in the same order; only text fields add one more at the end.
    void print(const std::string& path, DisplayObject& o) {
        auto* clip = dynamic_cast<Clip*>(&o);
        std::string label = clip ? clip->currentLabel() : "";
        out_ << path << ": frame=" << (clip ? clip->currentFrame() : 1) << " label=" << (label.empty() ? "-" : label)
             << " visible=" << (o.visible() ? 1 : 0) << " x=" << formatNumber(o.x()) << " y=" << formatNumber(o.y())
             << " w=" << formatNumber(o.width()) << " h=" << formatNumber(o.height());
        if (auto* t = dynamic_cast<TextField*>(&o)) out_ << " text=" << jsonString(t->text());
        out_ << "\n";
    }

    headless::Host& host_;
    Clip& main_;
    std::ostream& out_;
    const ScenarioOptions& opt_;
};

}  // namespace

int runScenario(std::istream& script, std::ostream& out, std::ostream& err, const ScenarioOptions& options) {
    std::string error;
    auto lesson = loadLesson(options.assets, error);
    if (!lesson) {
        err << "jelajah-tubuh: broken library: " << error << "\n";
        return 1;
    }
    headless::Host host(options.assets, options.seed);
    // Set before the lesson starts, so that what the start itself traces is printed too. The
    // callback holds a reference to out, which outlives the local host.
    host.onTrace([&out](const std::string& line) { out << "trace: " << line << "\n"; });
    Clip* main = startLesson(host.stage(), *lesson);
    Runner runner(host, *main, out, options);

    std::string line;
    // The count includes blank lines and comments, so the number in an error message is the line's
    // place in the script.
    for (int n = 1; std::getline(script, line); ++n) {
        auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        try {
            runner.run(w);
        } catch (const ScriptError& e) {
            // Flushed first so that, when both streams end in one place, the error follows the
            // output of the commands before it.
            out.flush();
            err << "error: " << n << ": " << e.message << "\n";
            return 2;
        }
        // Asked after every command: once the application has ended, the rest of the script is not
        // read and the run still counts as a success.
        if (host.stage().exitRequested()) {
            out << "app: exit\n";
            return 0;
        }
    }
    return 0;
}

}  // namespace jt::app
