// A screen's life as the base runs it: children declared once are what the library checks and what
// bind() stores, and set-up runs on frame 1 with the nearest main stage above as its link.

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "library/library.h"
#include "screen/register.h"
#include "screen/screen.h"
#include "tests/engine/fixture.h"

namespace jt::screen {
namespace {

using test::TimelineBuilder;

/// Stands in for the main stage: records the clicks screens play through it.
class LinkClip final : public Clip, public StageLink {
public:
    std::string currentLabel() const override { return Clip::currentLabel(); }
    void playFrom(const std::string&) override {}
    void playClick() override { ++clicks; }
    void playCorrect() override {}
    void playNarration(const Sound&) override {}
    void stopNarrator() override {}
    void showSettings() override {}
    void openExitDialog() override {}
    NavFields& nav() override { return fields_; }
    int clicks = 0;

private:
    NavFields fields_;
};

// Logs its two hooks in the order they run. The constructor declares "a" with a field to store it
// in and "later" by name alone, so the tests can tell a child that bind() fills from one that is
// only listed.
class Probe final : public Screen {
public:
    explicit Probe(std::vector<std::string>* log) : log_(log) {
        needChild(a_, "a");
        placedChild("later");
    }
    // Null until setUp() has run, so a test can also tell that set-up never came.
    StageLink* seen = nullptr;

private:
    // Reads a_ inside the hook, so the entry says "stored" only if the child was put in its field
    // before bound() is called.
    void bound() override { log_->push_back(std::string("bound, a ") + (a_ ? "stored" : "missing")); }
    // Calls link() twice, once for its address and once for the click. With no main stage above,
    // each call reports the error, hence two trace lines.
    void setUp() override {
        log_->push_back("setUp");
        seen = &link();
        link().playClick();
    }
    // Belongs to the test and must outlive the probe.
    std::vector<std::string>* log_;
    Clip* a_ = nullptr;
};

std::unique_ptr<Clip> plainClip(std::shared_ptr<const Timeline> tl) {
    auto c = std::make_unique<Clip>();
    c->build(std::move(tl));
    return c;
}

class ScreenLife : public test::EngineTest {
protected:
    // The probe comes back built and bound but on no stage, so the log holds the "bound" entry and
    // no "setUp" yet. The build must come before bind(), which looks for the placed "a".
    std::unique_ptr<Probe> probe(int frames = 2) {
        auto p = std::make_unique<Probe>(&log);
        p->setClassName("mcProbe");
        p->setName("probe");
        p->build(
            TimelineBuilder(frames).place(0, "a", 1, 1, [] { return plainClip(TimelineBuilder(1).done()); }).done());
        p->bind();
        return p;
    }
};

TEST_F(ScreenLife, ChildrenAreDeclaredOnceForTheLoadCheckAndTheBind) {
    std::vector<std::string> none;
    // The names come back in the order of declaration, "later" included, although no timeline here
    // places it.
    EXPECT_EQ(Probe(&none).needs(), (std::vector<std::string>{"a", "later"}));
    probe();
    EXPECT_EQ(log, (std::vector<std::string>{"bound, a stored"}));
}

TEST_F(ScreenLife, SetUpRunsOnFrameOneWithTheNearestMainStageAboveHoweverDeep) {
    auto link = std::make_unique<LinkClip>();
    link->build(TimelineBuilder(1).done());
    // The main stage goes in first, so that adding the probe below it runs set-up at once and the
    // walk upwards finds a link.
    auto* main = add(std::move(link));
    // A plain clip between the two, as a drawer holds its content.
    auto* drawer = static_cast<Clip*>(main->addChild(plainClip(TimelineBuilder(1).done())));
    auto* p = static_cast<Probe*>(drawer->addChild(probe()));
    EXPECT_EQ(log, (std::vector<std::string>{"bound, a stored", "setUp"}));
    // LinkClip has two bases, so the comparison is made on its StageLink part, the type that
    // link() returns.
    EXPECT_EQ(p->seen, static_cast<StageLink*>(main));
    EXPECT_EQ(main->clicks, 1);
    // Each start of the screen sets it up again.
    p->playFrom(1);
    EXPECT_EQ(log.back(), "setUp");
    // The last log entry was "setUp" before the replay as well, so the count going from 1 to 2 is
    // what proves the second run.
    EXPECT_EQ(main->clicks, 2);
}

TEST_F(ScreenLife, WithoutAMainStageTheLinkIsMisuseAndDoesNothing) {
    std::vector<std::string> trace;
    // Set before the probe is added, because the errors come during that call.
    host.onTrace([&](const std::string& line) { trace.push_back(line); });
    auto* p = add(probe());
    ASSERT_EQ(log.back(), "setUp");
    ASSERT_NE(p->seen, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"error: screen 'mcProbe' (instance 'probe') has no main stage above it; "
                                               "place it in a section of the main stage",
                                               "error: screen 'mcProbe' (instance 'probe') has no main stage above it; "
                                               "place it in a section of the main stage"}));
}

TEST_F(ScreenLife, TheLibraryRefusesASymbolLackingAChildDeclaredForALaterFrame) {
    namespace fs = std::filesystem;
    // The process id keeps runs side by side out of each other's directory, and remove_all clears
    // what an earlier run with the same id left.
    fs::path dir = fs::temp_directory_path() / ("jt-screen-life-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "library");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before load() reads it. The mcProbe symbol stands on the fourth line of the text, which
    // gives the "a.xml:4" expected below.
    std::ofstream(dir / "library" / "a.xml")
        << "<?xml version=\"1.0\"?>\n<library>\n<symbol class=\"Main\" root=\"true\"/>\n"
           "<symbol class=\"mcProbe\" frames=\"2\">\n<layer><place name=\"a\" symbol=\"Main\"/></layer>\n</symbol>\n"
           "</library>\n";
    lib::Registry registry;
    std::vector<std::string> none;
    // The needs come from a throwaway Probe, so the list checked is the one its constructor
    // declares. The symbol places "a" and lacks "later", and that alone makes the load fail.
    registry.add(
        "mcProbe", [&none] { return std::make_unique<Probe>(&none); }, Probe(&none).needs());
    lib::Fault fault;
    EXPECT_FALSE(lib::Library::load(dir, registry, fault));
    EXPECT_EQ(fault.message(),
              "library/a.xml:4: symbol 'mcProbe', instance 'later': missing instance that the class needs");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace jt::screen
