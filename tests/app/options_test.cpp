// The command line: what is accepted and what it means, and every refusal with its exact message.

#include "app/options.h"

#include <gtest/gtest.h>

namespace jt::app {
namespace {

using Args = std::vector<std::string>;

// Each row pairs an argument list with the whole refusal text. The parameterised test feeds the
// arguments to parseOptions and compares the message exactly, so a reworded message in the parser
// needs its row changed too.
struct Refused {
    Args args;
    std::string message;
};

class RefusedCommandLine : public ::testing::TestWithParam<Refused> {};

// A refusal has two halves: a result that tests false, and the reason left in the error argument.
TEST_P(RefusedCommandLine, SaysWhy) {
    std::string error;
    EXPECT_FALSE(parseOptions(GetParam().args, error));
    EXPECT_EQ(error, GetParam().message);
}

// The number rows sit at or beyond the ends of the ranges: 0 is one below the lowest frame count,
// and 18446744073709551616 is one above the largest unsigned 64-bit seed. The bad frame counts
// come with --screenshot because --frames without it is refused for another reason, which has its
// own row. An option with no value and one with an empty value get different messages.
INSTANTIATE_TEST_SUITE_P(
    All, RefusedCommandLine,
    ::testing::Values(
        Refused{{"--bogus"}, "unknown option '--bogus' (see --help)"},
        Refused{{"-h"}, "unknown option '-h' (see --help)"}, Refused{{"--assets"}, "--assets needs DIR"},
        Refused{{"--assets", ""}, "--assets needs DIR, not an empty name"},
        Refused{{"--headless", "--script", ""}, "--script needs FILE|-, not an empty name"},
        Refused{{"--screenshot", "a.png", "--frames", "-1"},
                "--frames needs a whole number from 1 to 108000, not '-1'"},
        Refused{{"--screenshot", "a.png", "--frames", "99999999999"},
                "--frames needs a whole number from 1 to 108000, not '99999999999'"},
        Refused{{"--screenshot", "a.png", "--frames", "0"}, "--frames needs a whole number from 1 to 108000, not '0'"},
        Refused{{"--screenshot", "a.png", "--frames", "1e3"},
                "--frames needs a whole number from 1 to 108000, not '1e3'"},
        Refused{{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
        Refused{{"--seed", "18446744073709551616"},
                "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        Refused{{"--headless"}, "--headless needs --script FILE (or - for standard input)"},
        Refused{{"--script", "a.txt"}, "--script runs only with --headless"},
        Refused{{"--frames", "5"}, "--frames goes only with --screenshot"},
        Refused{{"--headless", "--script", "-", "--screenshot", "a.png"},
                "--headless and --screenshot cannot be used together"},
        Refused{{"--check-library", "--software"}, "--software is for the window; it cannot go with --check-library"}));

// Each result is asserted before it is dereferenced, and the parser's error is printed if an
// accepted command line gets refused.
TEST(CommandLine, AcceptedOptionsSetTheirFields) {
    std::string error;
    auto none = parseOptions({}, error);
    ASSERT_TRUE(none) << error;
    EXPECT_EQ(none->mode, Mode::Window);
    EXPECT_EQ(none->assets, "");
    EXPECT_FALSE(none->seed);

    auto window = parseOptions(
        {"--assets", "my assets", "--fullscreen", "--software", "--seed", "0", "--exit-after-first-frame"}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->assets, "my assets");
    EXPECT_TRUE(window->fullscreen && window->software && window->exitAfterFirstFrame);
    // Zero is the lowest seed in the accepted range, so it must pass as an ordinary value.
    EXPECT_EQ(window->seed, 0u);

    // Here --frames comes before the --screenshot it depends on, so that rule cannot be judged
    // until the later arguments have been read. 108000 is the highest count allowed.
    auto shot = parseOptions({"--frames", "108000", "--screenshot", "a.png"}, error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->mode, Mode::Screenshot);
    EXPECT_EQ(shot->screenshot, "a.png");
    EXPECT_EQ(shot->frames, 108000);

    // This seed is 2^64 - 1. Reading it through a signed 64-bit integer or a double would lose it.
    auto script = parseOptions({"--headless", "--seed", "18446744073709551615", "--script", "-"}, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->mode, Mode::Headless);
    EXPECT_EQ(script->script, "-");
    EXPECT_EQ(script->seed, 18446744073709551615u);
}

// By itself, --headless without --script is refused, as the table above shows; beside --help the
// same gap must not matter.
TEST(CommandLine, HelpAndVersionWinOverAnyMode) {
    std::string error;
    for (const Args& a : {Args{"--headless", "--help"}, Args{"--help", "--check-library"}})
        EXPECT_EQ(parseOptions(a, error)->mode, Mode::Help);
    EXPECT_EQ(parseOptions({"--version", "--screenshot", "a.png"}, error)->mode, Mode::Version);
    // An unknown option is refused even beside --help.
    EXPECT_FALSE(parseOptions({"--help", "--bogus"}, error));
}

// Each search text begins with a line break and two blanks, so the option or key has to start its
// own help line. A mention inside another option's description does not count.
TEST(CommandLine, HelpHasOneLinePerOptionAndTheKeys) {
    std::string help = helpText();
    for (const char* line :
         {"\n  --assets DIR ", "\n  --screenshot FILE ", "\n  --frames N ", "\n  --script FILE|- ", "\n  --headless ",
          "\n  --seed N ", "\n  --check-library ", "\n  --fullscreen ", "\n  --software ",
          "\n  --exit-after-first-frame ", "\n  --help ", "\n  --version ", "\n  Escape, Backspace ", "\n  F11 ",
          "\n  Tab, Shift+Tab ", "\n  Enter, Space ", "\n  mouse wheel ", "\n  window close, Alt+F4 "})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    // Steps from line break to line break: `end` is the next break and `at` the start of the line.
    // The length leaves out the break itself and counts bytes, not characters.
    for (size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_LE(end - at, 110u) << help.substr(at, end - at);
}

}  // namespace
}  // namespace jt::app
