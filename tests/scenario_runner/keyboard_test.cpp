// The keyboard and the wheel change nothing for touch: each case runs the same walk twice, once with
// the keys or the wheel and once with the pointer, and the scenario runner must print the same.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario.h"

namespace {

std::string run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    jt::app::ScenarioOptions opt;
    opt.assets = JT_ASSETS_DIR;
    int status = jt::app::runScenario(in, out, err, opt);
    return out.str() + err.str() + (status ? "exit: " + std::to_string(status) + "\n" : "");
}

struct Same {
    const char* name;
    const char* before;   ///< the walk to the place of the case
    const char* byKeys;   ///< the keyboard or the wheel
    const char* byTouch;  ///< the pointer
    const char* after;    ///< what is printed afterwards
    const char* shows;    ///< a line the output must hold, so that the case is not empty
};

const char kToEyePage[] =
    "frames 30\ntap pageHome.btnHomeAI\nframes 25\ntap pageAI.btnMata\nframes 30\ntap btnSideNavAI.btnSideNavA\n"
    "frames 15\ntap btnSideNavAI.navSideCont.btnPMata\nframes 2\ntap btnSideNavAI.btnSideNavA\nframes 15\n";

const Same kCases[] = {
    {"EnterOnAHomeButtonIsATap", "frames 30\n", "focus pageHome.btnHomeAI\nkey enter\n", "tap pageHome.btnHomeAI\n",
     "frames 25\nprint section\nsounds\n", "section: AI"},
    {"SpaceOnTheCloseButtonIsATap", "frames 30\n", "focus btnClose\nkey space\n", "tap btnClose\n",
     "frames 2\nfield stage cekExit\nsounds\nprint btnClose\n", "stage.cekExit = true"},
    // Drawer parts act on release only for a press that began on the drawer's content.
    {"EnterOnADrawerPartIsATap",
     "frames 30\ntap pageHome.btnHomeAI\nframes 25\ntap pageAI.btnMata\nframes 30\ntap btnSideNavAI.btnSideNavA\n"
     "frames 15\n",
     "focus btnSideNavAI.navSideCont.btnBMata\nkey enter\n", "tap btnSideNavAI.navSideCont.btnBMata\n",
     "frames 30\nprint section\nsounds\nfield btnSideNavAI.navSideCont cekPart\n", "section: AIBMata"},
    // Answer options act on press.
    {"SpaceOnAnAnswerIsATap", "frames 30\ntap pageHome.btnHomeAI\nframes 25\ntap pageAI.btnEvalAI\nframes 40\n",
     "focus subScreen.@mcrdoJawab\nkey space\n", "tap subScreen.@mcrdoJawab\n",
     "frames 2\nprint subScreen.@mcrdoJawab\nprint subScreen.btnPeriksa\nsounds\n", "label=check"},
    {"WheelOnACardIsADragOfTheSameDistance", kToEyePage, "pointer 600 1600\nwheel -5\n",
     "pointer 600 1600\npress\nmove 0 -600\nrelease\n",
     "print subScreen.infoPenyakitCont\nprint subScreen.statScrollInfo\n", "y=-522"},
};

class KeysAndWheel : public ::testing::TestWithParam<Same> {};

TEST_P(KeysAndWheel, PrintTheSameAsThePointer) {
    const Same& c = GetParam();
    const std::string keys = run(std::string(c.before) + c.byKeys + c.after);
    const std::string touch = run(std::string(c.before) + c.byTouch + c.after);
    EXPECT_EQ(keys, touch);
    EXPECT_NE(keys.find(c.shows), std::string::npos) << keys;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysAndWheel, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
