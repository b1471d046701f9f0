#pragma once
// The command line of jelajah-tubuh: what each option means, its one-line help, and the checks that
// refuse a value the program cannot honour before anything starts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jt::app {

enum class Mode {
    Window,        ///< the lesson in a window (the default)
    Headless,      ///< the scenario runner on virtual time
    Screenshot,    ///< headless frames, then one PNG
    CheckLibrary,  ///< load the artwork library, report, exit
    Help,
    Version,
};

/// Frames a screenshot or a scenario may let pass in one go: one hour at 30 frames a second.
inline constexpr uint64_t kMaxFrames = 108000;

struct Options {
    Mode mode = Mode::Window;
    std::string assets;      ///< --assets; empty: find the folder (see assets.h)
    std::string script;      ///< --script FILE, or "-" for standard input
    std::string screenshot;  ///< --screenshot FILE
    int frames = 45;         ///< --frames, 1 to kMaxFrames
    std::optional<uint64_t> seed;
    bool fullscreen = false;
    bool software = false;
    bool exitAfterFirstFrame = false;
};

/// The parsed command line, or nullopt with a one-line reason in `error` (the caller exits with 2).
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// The text of --help: usage, every option on one line, and the keys.
std::string helpText();

}  // namespace jt::app
