/*
 * Turns the command line into an Options value or one error message. The option table drives both
 * the parser and the help text, so a new row shows up in both. The parser first reads the
 * arguments from left to right, storing values and noting which options came, and only then checks
 * that the options fit together, so their order on the command line does not matter for those
 * checks. The first error ends the parse.
 */
#include "app/options.h"

#include <charconv>

namespace jt::app {
namespace {

// Says whether the next argument belongs to the option and how it is checked: Text is taken as it
// stands, Frames and Seed must be whole numbers.
enum class Arg { None, Text, Frames, Seed };

// One row per option: its name, what follows it, its help line, and what it does to the options
// (null for the numbers, which the parser checks and stores itself).
struct OptionRow {
    const char* name;
    Arg arg;
    // Shown after the name in the help and in the "needs" errors; empty for options that take no
    // value.
    const char* metavar;
    const char* help;
    void (*apply)(Options&, const std::string& value);
};

// The rows appear in the help in this order. A row that sets a new mode must also be named in
// isModeOption, or its clashes with other modes go unnoticed.
const OptionRow kOptions[] = {
    {"--help", Arg::None, "", "show this help and exit", [](Options& o, const std::string&) { o.mode = Mode::Help; }},
    {"--version", Arg::None, "", "print the version and exit",
     [](Options& o, const std::string&) { o.mode = Mode::Version; }},
    {"--assets", Arg::Text, "DIR", "read the lesson's assets from DIR instead of the installed or built ones",
     [](Options& o, const std::string& v) { o.assets = v; }},
    {"--fullscreen", Arg::None, "", "start in fullscreen (F11 toggles)",
     [](Options& o, const std::string&) { o.fullscreen = true; }},
    {"--software", Arg::None, "", "always draw with SDL's software renderer",
     [](Options& o, const std::string&) { o.software = true; }},
    {"--seed", Arg::Seed, "N", "seed the random order of the quiz questions (a whole number)", nullptr},
    {"--headless", Arg::None, "", "run a scenario script on virtual time, without a window (needs --script)",
     [](Options& o, const std::string&) { o.mode = Mode::Headless; }},
    {"--script", Arg::Text, "FILE|-", "the scenario script for --headless; - reads standard input",
     [](Options& o, const std::string& v) { o.script = v; }},
    {"--screenshot", Arg::Text, "FILE", "start the lesson headless and write a 1080 x 1920 PNG, no display needed",
     [](Options& o, const std::string& v) {
         o.mode = Mode::Screenshot;
         o.screenshot = v;
     }},
    {"--frames", Arg::Frames, "N", "frames to let pass before --screenshot (default 45, at most 108000)", nullptr},
    {"--check-library", Arg::None, "", "check the artwork library and exit",
     [](Options& o, const std::string&) { o.mode = Mode::CheckLibrary; }},
    {"--exit-after-first-frame", Arg::None, "", "end right after the first frame is shown (for start-up timing)",
     [](Options& o, const std::string&) { o.exitAfterFirstFrame = true; }},
};

// The whole argument must match, so "--seed=5" and "--see" are unknown options.
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& r : kOptions)
        if (name == r.name) return &r;
    return nullptr;
}

// Digits only: no sign, no blanks, no exponent; false when empty or out of range.
bool parseWhole(const std::string& s, uint64_t& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    // from_chars reports a value past 64 bits as an error: 18446744073709551615 passes and one
    // more fails. Leading zeros are fine, so "007" is 7.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// --help and --version set a mode too but are left out, so they can stand beside any of these
// without an error.
bool isModeOption(const std::string& name) {
    return name == "--headless" || name == "--screenshot" || name == "--check-library";
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::string modeOption;  // the option that chose a mode other than the window
    bool framesGiven = false, scriptGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionRow* row = findOption(a);
        if (!row) {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (row->arg != Arg::None) {
            // The next argument is taken whatever it looks like: "--assets --help" names a folder
            // called "--help" and shows no help.
            if (i + 1 >= args.size()) {
                error = a + " needs " + row->metavar;
                return std::nullopt;
            }
            value = args[++i];
            if (value.empty()) {
                error = a + " needs " + row->metavar + ", not an empty name";
                return std::nullopt;
            }
        }
        if (row->arg == Arg::Frames) {
            uint64_t n = 0;
            // The range is checked on the 64-bit value, before the cast to int could cut a large
            // number down to one that seems valid.
            if (!parseWhole(value, n) || n < 1 || n > kMaxFrames) {
                error =
                    "--frames needs a whole number from 1 to " + std::to_string(kMaxFrames) + ", not '" + value + "'";
                return std::nullopt;
            }
            o.frames = int(n);
            framesGiven = true;
        } else if (row->arg == Arg::Seed) {
            uint64_t n = 0;
            if (!parseWhole(value, n)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + value + "'";
                return std::nullopt;
            }
            o.seed = n;
        }
        if (a == "--script") scriptGiven = true;
        if (isModeOption(a)) {
            // The same mode option may be repeated, and the last value stays: "--screenshot a.png
            // --screenshot b.png" writes b.png.
            if (!modeOption.empty() && modeOption != a) {
                error = modeOption + " and " + a + " cannot be used together";
                return std::nullopt;
            }
            modeOption = a;
        }
        // Kept because apply may overwrite the mode. In "--help --headless" the second option sets
        // Headless and the saved Help is put back; in "--version --help" Version stays, as the
        // first of the two wins.
        Mode before = o.mode;
        if (row->apply) row->apply(o, value);
        // --help and --version win over any mode chosen before or after them.
        if (before == Mode::Help || before == Mode::Version) o.mode = before;
    }
    // Leaves before the checks on combinations, so "--help --frames 5" shows the help. An unknown
    // option or a bad number has already failed in the loop, even after --help.
    if (o.mode == Mode::Help || o.mode == Mode::Version) return o;
    if (o.mode == Mode::Headless && !scriptGiven) {
        error = "--headless needs --script FILE (or - for standard input)";
        return std::nullopt;
    }
    if (scriptGiven && o.mode != Mode::Headless) {
        error = "--script runs only with --headless";
        return std::nullopt;
    }
    if (framesGiven && o.mode != Mode::Screenshot) {
        error = "--frames goes only with --screenshot";
        return std::nullopt;
    }
    if (o.mode != Mode::Window) {
        // The mode here is neither the window nor help or version, so a mode option set it and
        // modeOption has a name to show. --seed and --assets are not checked and go with any mode.
        for (auto [set, name] : {std::pair{o.fullscreen, "--fullscreen"}, std::pair{o.software, "--software"},
                                 std::pair{o.exitAfterFirstFrame, "--exit-after-first-frame"}}) {
            if (set) {
                error = std::string(name) + " is for the window; it cannot go with " + modeOption;
                return std::nullopt;
            }
        }
    }
    return o;
}

std::string helpText() {
    std::string s =
        "usage: jelajah-tubuh [OPTION]...\n"
        "An interactive science lesson about the human body, in Indonesian. Without options it opens a window.\n"
        "\n"
        "options:\n";
    for (const OptionRow& r : kOptions) {
        std::string left = std::string("  ") + r.name + (r.arg == Arg::None ? "" : std::string(" ") + r.metavar);
        // Pads the left part to 28 characters so the help lines start in one column: "  --seed N"
        // has 10 and gets 18 blanks. A longer one gets two blanks, so it never runs into its help.
        if (left.size() < 28) left.resize(28, ' ');
        else left += "  ";
        s += left + r.help + "\n";
    }
    s += "\n"
         "keys:\n"
         "  Escape, Backspace         the Back key (on Android the system Back key)\n"
         "  Tab, Shift+Tab            move the focus ring to the next or previous button\n"
         "  Enter, Space              press the button in the focus ring, as a tap does\n"
         "  Up, Down                  scroll a text card or an open part list a line\n"
         "  Page Up, Page Down        scroll a text card a page\n"
         "  Home, End                 a text card or an open part list to its start or end\n"
         "  Left, Right               turn a panel's model one step\n"
         "  mouse wheel               scroll the text card or part list under the pointer\n"
         "  F11                       fullscreen on and off\n"
         "  window close, Alt+F4      the exit dialog, as the lesson's own X button opens it\n"
         "  mouse or touch            press and release to choose, drag to scroll or turn a model\n"
         "\n"
         "The assets are read from DIR when --assets is given, else from ../share/jelajah-tubuh/assets beside\n"
         "the installed program, else from the source tree of the build the program belongs to.\n"
         "Exit status: 0 on a normal end, 1 when the lesson cannot start, 2 for a bad command line or script.\n";
    return s;
}

}  // namespace jt::app
