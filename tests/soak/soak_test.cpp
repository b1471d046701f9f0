// The soak under ctest: a few seeds of seeded random input over the whole lesson break no invariant
// (in the sanitizer build this is the bounded soak of CI); and each invariant, broken on purpose,
// is reported under its own name, so a quiet soak means the checks held rather than looked away.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "app/lesson.h"
#include "app/paths.h"
#include "app/soak/soak.h"
#include "engine/clip.h"
#include "engine/diagnostics.h"
#include "engine/headless/headless.h"
#include "engine/sound.h"
#include "quiz/quiz_runner.h"

namespace jt::test {
namespace {

std::unique_ptr<app::Lesson> loadRealLesson() {
    std::string error;
    auto lesson = app::loadLesson(JT_ASSETS_DIR, error);
    EXPECT_TRUE(lesson) << error;
    return lesson;
}

class Soak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(Soak, RandomPupilBreaksNoInvariant) {
    auto lesson = loadRealLesson();
    ASSERT_TRUE(lesson);
    app::SoakOptions opt;
    opt.assets = JT_ASSETS_DIR;
    opt.seed = GetParam();
    opt.events = 40000;
    opt.maxFaults = 1;
    opt.shrinkSeconds = 10;
    std::ostringstream out;
    app::SoakReport report = app::runSoak(*lesson, opt, out);
    EXPECT_EQ(report.faults, 0u) << out.str();
    EXPECT_EQ(report.events, opt.events);
    EXPECT_GE(report.sections.size(), 12u) << "the random pupil reaches the sub-screens of both topics\n" << out.str();
    const std::string text = out.str();
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "40000 events, 0 faults\n");
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(101, 202, 303, 404));

// The same pupil, with its quick bursts of taps and Back presses, on the real SDL backends (SDL_mixer
// on the dummy audio driver, the threaded reads, the software renderer of a dummy-driver window): in
// the sanitizer build a use-after-free, a data race's damage or a leak in the SDL code fails it.
class RealSoak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(RealSoak, RandomPupilBreaksNoInvariantOnTheRealBackends) {
    auto lesson = loadRealLesson();
    ASSERT_TRUE(lesson);
    app::SoakOptions opt;
    opt.assets = JT_ASSETS_DIR;
    opt.seed = GetParam();
    opt.events = 3000;
    opt.real = opt.quick = true;
    opt.maxFaults = 1;
    opt.shrinkSeconds = 10;
    std::ostringstream out;
    app::SoakReport report = app::runSoak(*lesson, opt, out);
    EXPECT_EQ(report.faults, 0u) << out.str();
    EXPECT_EQ(report.events, opt.events) << out.str();
    EXPECT_FALSE(report.quickBacks.empty()) << "the bursts press Back quickly after a button\n" << out.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RealSoak, ::testing::Values(1, 2, 3));

// A session brought to a sub-screen through the menu (and the drawer), then one invariant broken.
struct Sabotage {
    const char* name;
    const char* menuButton;  // of the sense-organ menu
    const char* section;
    std::function<void(app::SoakSession&)> breakIt;
    const char* fault;  // the start of the fault the checker must report
};

DisplayObject* at(app::SoakSession& s, const std::string& path) {
    std::string error;
    DisplayObject* o = app::resolvePath(s.main(), path, error);
    EXPECT_TRUE(o) << error;
    return o;
}

void tap(app::SoakSession& s, const std::string& path) {
    auto b = at(s, path)->stageBounds();
    ASSERT_TRUE(b) << path;
    s.host().tapAt(b->centre());
}

const Sabotage kSabotages[] = {
    {"misuse", "pageAI.btnHidung", "AIHidungAll",
     [](app::SoakSession& s) { reportMisuse(&s.main(), "a step was misused"); }, "misuse: error: a step was misused"},
    {"two narrations", "pageAI.btnHidung", "AIHidungAll",
     [](app::SoakSession& s) {
         Sound a(s.host().audio(), "mp3/AI-Hidung_1.mp3"), b(s.host().audio(), "mp3/AI-Hidung_2.mp3");
         a.play();
         b.play();
     },
     "narration: "},
    {"two screens", "pageAI.btnHidung", "AIHidungAll",
     [](app::SoakSession& s) { s.main().addChild(s.host().stage().make("mcPenyakitMata")); },
     "section: 'AIHidungAll' shows"},
    {"group look", "pageAI.btnHidung", "AIHidungAll",
     [](app::SoakSession& s) { static_cast<Clip*>(at(s, "btnSideNavAI.navSideCont.btnLidahSide"))->stopAt("actv"); },
     "drawer: btnLidahSide shows 'actv'"},
    {"second drawer", "pageAI.btnHidung", "AIHidungAll",
     [](app::SoakSession& s) { s.main().addChild(s.host().stage().make("mcbtnSideNavAI")); },
     "drawer: 2 mcbtnSideNavAI"},
    {"second list button down", "pageAI.btnHidung", "AIHidungAll",
     [](app::SoakSession& s) {
         static_cast<Clip*>(at(s, "@mcPanelPartHidungAll.navPartCont.btnHidungAll2"))->stopAt("down");
     },
     "panel: list buttons down [ btnHidungAll0 btnHidungAll2 ]"},
    {"card below its travel", "pageAI.btnHidung", "AIHidungAll",
     [](app::SoakSession& s) { at(s, "@mcPanelPartHidungAll.infoPart")->setY(1200); },
     "info card: moved though it cannot move"},
    {"list shown with the title", "pageAI.btnHidung", "AIHidungAll",
     [](app::SoakSession& s) { at(s, "@mcPanelPartHidungAll.navPartCont")->setVisible(true); },
     "list drawer: list and catcher disagree"},
    {"score without a check", "pageAI.btnEvalAI", "AIEval",
     [](app::SoakSession& s) { dynamic_cast<quiz::QuizRunner*>(at(s, "subScreen"))->addScore(10); },
     "quiz: score impossible"},
    {"option chosen while the check waits", "pageAI.btnEvalAI", "AIEval",
     [](app::SoakSession& s) {
         DisplayObject* quiz = at(s, "subScreen");
         for (size_t i = 0; i < quiz->childCount(); ++i)
             if (quiz->childAt(i)->className().rfind("mcSoal", 0) == 0)
                 static_cast<Clip*>(quiz->childAt(i)->childByName("rdoJawabB"))->stopAt("check");
     },
     "quiz: 1 options chosen"},
};

void PrintTo(const Sabotage& s, std::ostream* os) { *os << s.name; }

class SoakChecker : public ::testing::TestWithParam<Sabotage> {};

TEST_P(SoakChecker, ReportsTheBrokenInvariantByName) {
    setMisuseAborts(false);
    auto lesson = loadRealLesson();
    ASSERT_TRUE(lesson);
    app::SoakSession s(*lesson, JT_ASSETS_DIR, 5);
    app::SoakChecker checker(*lesson);
    s.host().frames(30);
    tap(s, "pageHome.btnHomeAI");
    s.host().frames(25);
    tap(s, GetParam().menuButton);
    s.host().frames(30);
    ASSERT_EQ(s.main().currentLabel(), GetParam().section);
    auto before = checker.check(s);
    ASSERT_TRUE(before.empty()) << before[0];

    GetParam().breakIt(s);
    auto faults = checker.check(s);
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                            [](const std::string& f) { return f.rfind(GetParam().fault, 0) == 0; }))
        << "reported:" << all;
    setMisuseAborts(true);
}

INSTANTIATE_TEST_SUITE_P(Invariants, SoakChecker, ::testing::ValuesIn(kSabotages), [](const auto& info) {
    std::string n;
    for (char c : std::string(info.param.name)) n += std::isalnum(c) ? c : '_';
    return n;
});

}  // namespace
}  // namespace jt::test
