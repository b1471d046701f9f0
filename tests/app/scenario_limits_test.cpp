// Scenario commands whose numbers would hang the run or mean nothing are refused with exit 2 and a
// message naming the line, before anything is done; the largest accepted values still finish.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/scenario.h"

namespace jt::app {
namespace {

// Each row goes into a small script between a harmless first command and a final print, which
// shows whether the run got past the row.
struct Line {
    std::string commands;  // the last one is the one refused
    std::string error;     // "" when the commands are accepted
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Line.
void PrintTo(const Line& l, std::ostream* os) { *os << "'" << l.commands << "'"; }

class ScenarioLimits : public ::testing::TestWithParam<Line> {};

TEST_P(ScenarioLimits, RefusesWhatCannotBeCarriedOut) {
    // "print section" is the marker: its output appears if the script ran to the end and must be
    // missing after a refusal.
    std::istringstream script("frames 1\n" + GetParam().commands + "\nprint section\n");
    auto lastLine = 2 + std::count(GetParam().commands.begin(), GetParam().commands.end(), '\n');
    std::ostringstream out, err;
    ScenarioOptions opt;
    opt.assets = JT_ASSETS_DIR;
    int status = runScenario(script, out, err, opt);
    if (GetParam().error.empty()) {
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_NE(out.str().find("section: "), std::string::npos) << out.str();
    } else {
        EXPECT_EQ(status, 2);
        // The whole error stream is compared, so a second message would fail the test as well.
        EXPECT_EQ(err.str(), "error: " + std::to_string(lastLine) + ": " + GetParam().error + "\n");
        EXPECT_EQ(out.str().find("section:"), std::string::npos) << "ran on after the error";
    }
}

// Values that are not finite are bad numbers, while 1e300 is a number out of range, with a
// different message. In the pointer and move pair each number is allowed, but moves add up: 60000
// + 60000 = 120000 passes the limit of 100000. The rows with an empty error sit on the limits
// themselves, so 108000 frames pass and 108001 do not.
INSTANTIATE_TEST_SUITE_P(
    All, ScenarioLimits,
    ::testing::Values(Line{"wait nan", "bad number 'nan'"}, Line{"wait inf", "bad number 'inf'"},
                      Line{"wait -1", "bad wait '-1': use milliseconds from 0 to 3600000 (one hour)"},
                      Line{"wait 1e300", "bad wait '1e300': use milliseconds from 0 to 3600000 (one hour)"},
                      Line{"frames 99999999999", "bad frame count '99999999999': use a whole number from 0 to 108000"},
                      Line{"frames -1", "bad frame count '-1': use a whole number from 0 to 108000"},
                      Line{"frames 108001", "bad frame count '108001': use a whole number from 0 to 108000"},
                      Line{"move 1e308 0", "bad coordinate '1e308': the pointer stays within -100000 to 100000"},
                      Line{"move 0 -inf", "bad number '-inf'"},
                      Line{"move 1 1 2000000000", "bad step count '2000000000': use a whole number from 1 to 10000"},
                      Line{"move 1 1 0", "bad step count '0': use a whole number from 1 to 10000"},
                      Line{"pointer 60000 10\nmove 60000 0",
                           "move would take the pointer to 120000 10, beyond -100000 to 100000"},
                      Line{"pointer nan 5", "bad number 'nan'"},
                      Line{"pointer 5 -1e6", "bad coordinate '-1e6': the pointer stays within -100000 to 100000"},
                      Line{"wait 3600000", ""}, Line{"frames 108000", ""}, Line{"move 900 900 10000", ""},
                      Line{"pointer -100000 100000", ""}),
    [](const auto& info) {
        // GoogleTest wants unique names made of letters, digits and underscores. The index keeps
        // names apart when different commands turn into the same text: "wait -1" at index 2
        // becomes "2_wait__1".
        std::string n = std::to_string(info.index) + "_" + info.param.commands;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

}  // namespace
}  // namespace jt::app
