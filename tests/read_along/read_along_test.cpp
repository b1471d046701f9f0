// Read-along on the real library and screens: the sentence being spoken is lit on the card as virtual
// time goes through a whole narration, on a panel and on pages, and it goes when the narration
// changes, the screen is left, or the narrator is switched off; a missing or damaged timing lights
// nothing and says so once.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "content/narration_timing.h"
#include "engine/graphics.h"
#include "engine/render.h"
#include "screen/stage_link.h"
#include "tests/support/lesson_fixture.h"
#include "tools/measure/text_fit.h"

namespace jt::test {
namespace {

namespace fs = std::filesystem;
using content::NarrationTiming;
using Lines = std::vector<std::string>;

NarrationTiming timingOf(const fs::path& assets, const std::string& narration) {
    auto text = measure::read_file((assets / NarrationTiming::pathFor(narration)).string());
    auto parsed = NarrationTiming::parse(text.value_or(""));
    return std::get<NarrationTiming>(parsed);
}

class ReadAlongTest : public LessonTest {
public:
    using LessonTest::LessonTest;

    /// From home straight to a sub-screen; returns once its narration has started (t0 = then).
    void openAndHear(const std::string& label, const std::string& narration) {
        startHome();
        main->playFrom(label);
        for (int i = 0; i < 10; ++i) {
            Lines s = sounds();
            if (std::find(s.begin(), s.end(), "sound play " + narration + " loops=0 volume=1") != s.end()) {
                t0 = host.now();
                return;
            }
            frames(1);
        }
        ADD_FAILURE() << narration << " did not start";
    }
    /// Lets virtual time run to ms after the narration started.
    void at(double ms) { host.wait(std::max(0.0, t0 + ms - host.now())); }
    void wait(double ms) { host.wait(ms); }
    std::string lit() { return field("subScreen", "litSentence"); }
    Lines traced() { return trace(); }
    std::string speaking() { return field("subScreen", "speaking"); }
    static std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

    /// Walks through the whole narration: in the middle of each sentence, the card lights that
    /// sentence if its text is on the card (onCard), nothing otherwise; after the end, nothing.
    void followsTheWholeNarration(const std::string& narration, const std::function<bool(size_t block)>& onCard) {
        const NarrationTiming t = timingOf(JT_ASSETS_DIR, narration);
        const auto& s = t.sentences();
        EXPECT_EQ(lit(), "null") << "before the first word";
        for (size_t i = 0; i < s.size(); ++i) {
            const double end = i + 1 < s.size() ? s[i + 1].startMs : t.lengthMs();
            at((s[i].startMs + end) / 2);
            EXPECT_EQ(lit(), onCard(s[i].block) ? quoted(t.text(i)) : "null") << "sentence " << i;
        }
        at(t.lengthMs() + 100);
        EXPECT_EQ(lit(), "null") << "after the end";
    }
    void toggleNarrator() {
        main->child<Clip>("windowSetting")->setVisible(true);
        tap("windowSetting.btnCheckNarator");
        main->child<Clip>("windowSetting")->setVisible(false);
    }

    double t0 = 0;
};

TEST_F(ReadAlongTest, APanelLightsEachSentenceOfItsCardAsItIsSpoken) {
    openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    // block 0 is the title, shown on the title button; block 1 the card's text
    followsTheWholeNarration("mp3/AI-Hidung_0.mp3", [](size_t block) { return block == 1; });
}

TEST_F(ReadAlongTest, TheFirstSentenceOfTheCardIsLitWithTheCardsOwnWords) {
    openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    at(1500);
    EXPECT_EQ(lit(), "\"Hidung adalah alat indra pembau atau penciuman.\"");
    // The card is where the drag left it: the lit sentence adds nothing to its place or size.
    Clip* card = clip("subScreen.infoPart");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->y(), 880);
    EXPECT_EQ(card->width(), 728);
}

TEST_F(ReadAlongTest, ADiseasePageLightsEverySentenceOfItsLongCard) {
    openAndHear("AIPKulit", "mp3/AI-Penyakit-Kulit.mp3");
    followsTheWholeNarration("mp3/AI-Penyakit-Kulit.mp3", [](size_t) { return true; });
}

// The words drawn again above the marker are those of the field that shows the sentence, in its
// look: after a heading, a paragraph's sentence is not drawn in the heading's font.
TEST_F(ReadAlongTest, TheLitWordsKeepTheLookOfTheirField) {
    openAndHear("AIPMata", "mp3/AI-Penyakit-Mata.mp3");
    const NarrationTiming t = timingOf(JT_ASSETS_DIR, "mp3/AI-Penyakit-Mata.mp3");
    Clip* card = clip("subScreen.infoPenyakitCont");
    ASSERT_TRUE(card);
    for (size_t i : {size_t(4), size_t(5), size_t(6)}) {  // a heading, then the sentences under it
        at(t.sentences()[i].startMs + 300);
        ASSERT_EQ(lit(), quoted(t.text(i)));
        const std::string& shown = t.blocks()[t.sentences()[i].block].text;
        int repeated = 0;
        std::vector<const DisplayObject*> todo{card};
        const TextField* original = nullptr;
        std::vector<const TextField*> copies;
        while (!todo.empty()) {
            const DisplayObject* o = todo.back();
            todo.pop_back();
            for (size_t k = 0; k < o->childCount(); ++k) {
                const DisplayObject* c = o->childAt(k);
                todo.push_back(c);
                auto* f = dynamic_cast<const TextField*>(c);
                if (!f || !f->visible() || f->text() != shown) continue;
                (f->mask() ? copies.push_back(f) : void(original = f));
            }
        }
        ASSERT_TRUE(original) << "sentence " << i;
        for (const TextField* f : copies) {
            ++repeated;
            EXPECT_EQ(f->style().font, original->style().font) << "sentence " << i;
            EXPECT_EQ(f->style().size, original->style().size) << "sentence " << i;
            EXPECT_EQ(f->boxWidth(), original->boxWidth()) << "sentence " << i;
        }
        EXPECT_EQ(repeated, int(t.sentences()[i].boxes.size())) << "one repeat per line of sentence " << i;
    }
}

TEST_F(ReadAlongTest, ACirculationPageLightsItsCardOnceTheTextIsIn) {
    openAndHear("PDKecil", "mp3/PD-SistemKecil.mp3");
    followsTheWholeNarration("mp3/PD-SistemKecil.mp3", [](size_t) { return true; });
}

TEST_F(ReadAlongTest, TheLightGoesOnNextOnLeavingAndWithTheNarrator) {
    openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    at(1500);
    ASSERT_NE(lit(), "null");

    toggleNarrator();  // off: the narration goes on silently, nothing is lit
    frames(1);
    EXPECT_EQ(lit(), "null");
    toggleNarrator();  // on again: audible where it has got to, and lit again
    frames(1);
    EXPECT_EQ(lit(), "\"Hidung adalah alat indra pembau atau penciuman.\"");

    tap("subScreen.btnNextPart");  // the next entry: its own narration from its start
    frames(1);
    EXPECT_EQ(lit(), "null");
    t0 = host.now();
    at(2500);
    EXPECT_EQ(lit(), "\"Di dalam lubang hidung tumbuh rambut-rambut halus.\"");

    main->playFrom("AIPHidung");  // leaving: the card and its light go with the panel
    frames(1);
    EXPECT_EQ(section(), "AIPHidung");
    EXPECT_EQ(lit(), "null");
}

TEST_F(ReadAlongTest, AStoppedNarrationIsNoLongerLit) {
    openAndHear("PDKecil", "mp3/PD-SistemKecil.mp3");
    at(1500);
    ASSERT_NE(lit(), "null");
    dynamic_cast<screen::StageLink&>(*main).stopNarrator();
    frames(1);
    EXPECT_EQ(lit(), "null");
    at(8000);
    EXPECT_EQ(lit(), "null");
}

TEST_F(ReadAlongTest, ANarrationStoppedByAnotherScreenIsNoLongerFollowed) {
    openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    at(1500);
    ASSERT_NE(lit(), "null");
    // the narrator channel now holds another playback: the panel's narration is not followed
    Sound other(host.audio(), "mp3/Home.mp3");
    auto* link = dynamic_cast<screen::StageLink*>(main);
    ASSERT_TRUE(link);
    link->playNarration(other);
    frames(1);
    EXPECT_EQ(lit(), "null");
}

TEST_F(ReadAlongTest, TheHomeGuideCaptionsEachSentenceInTurnWithItsSign) {
    frames(1);
    t0 = host.now();  // the home narration starts on the home page's first frame
    frames(1);
    const NarrationTiming t = timingOf(JT_ASSETS_DIR, "mp3/Home.mp3");
    const auto& s = t.sentences();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(field("pageHome", "caption"), "null");
    for (size_t i = 0; i < s.size(); ++i) {
        const double end = i + 1 < s.size() ? s[i + 1].startMs : t.lengthMs();
        at((s[i].startMs + end) / 2);
        EXPECT_EQ(field("pageHome", "caption"), quoted(t.text(i))) << "sentence " << i;
        EXPECT_EQ(field("pageHome", "speaking"), "true") << "sentence " << i;
        EXPECT_GE(clip("pageHome.@mcSpeakingSign")->currentFrame(), 2) << "the sign shows while the guide speaks";
        EXPECT_EQ(clip("pageHome.@mcCaptionBubble")->currentFrame(), int(s[i].boxes.size()))
            << "the bubble is as tall as sentence " << i << "'s lines";
    }
    EXPECT_EQ(field("pageHome", "caption"), quoted("Ayo, kita mulai menjelajah!"));
    at(t.lengthMs() + 100);
    EXPECT_EQ(field("pageHome", "caption"), "null");
    EXPECT_EQ(field("pageHome", "speaking"), "false");
    EXPECT_EQ(clip("pageHome.@mcSpeakingSign")->currentFrame(), 1);
}

TEST_F(ReadAlongTest, TheHomeCaptionGoesWithTheNarratorAndWhenThePageIsLeft) {
    startHome();
    wait(3000);
    ASSERT_NE(field("pageHome", "caption"), "null");
    toggleNarrator();
    frames(1);
    EXPECT_EQ(field("pageHome", "caption"), "null");
    EXPECT_EQ(field("pageHome", "speaking"), "false");
    toggleNarrator();
    frames(1);
    EXPECT_NE(field("pageHome", "caption"), "null");
    tap("pageHome.btnHomeAI");  // the guide flies out: the caption goes at once
    EXPECT_EQ(field("pageHome", "caption"), "null");
}

TEST_F(ReadAlongTest, APanelShowsItsSpeakingSignWhileItsNarrationIsHeard) {
    openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    at(500);
    EXPECT_EQ(field("subScreen", "speaking"), "true");
    EXPECT_GE(clip("subScreen.@mcSpeakingSign")->currentFrame(), 2);
    at(timingOf(JT_ASSETS_DIR, "mp3/AI-Hidung_0.mp3").lengthMs() + 100);
    EXPECT_EQ(field("subScreen", "speaking"), "false");
    EXPECT_EQ(clip("subScreen.@mcSpeakingSign")->currentFrame(), 1);
}

/// What the tree shows, as one line per drawing: pictures, texts and fills with their place and alpha.
class PictureLog final : public Renderer {
public:
    void drawImage(const Image& i, const Transform& t, double a) override { add(i.path(), t, a); }
    void drawText(const TextField& f, const Transform& t, double a) override { add(f.text(), t, a); }
    void drawFill(const Fill& f, const Transform& t, double a) override { add(std::to_string(f.color()), t, a); }
    void pushClip(const Rect& r) override { add("clip", Transform{r.x, r.y, r.w, r.h}, 1); }
    void popClip() override { add("pop", Transform{}, 1); }
    std::string text;

private:
    void add(const std::string& what, const Transform& t, double a) {
        text += what + " " + std::to_string(t.tx) + " " + std::to_string(t.ty) + " " + std::to_string(t.sx) + " " +
                std::to_string(t.sy) + " " + std::to_string(a) + "\n";
    }
};

// A host may leave the stage unturned until it says it is due: while the home guide speaks, it is due
// only where the sign's waves step or a sentence starts, and nothing changes on screen before then.
TEST_F(ReadAlongTest, WhileTheGuideSpeaksTheStageIsDueOnlyWhenWhatItShowsChanges) {
    startHome();
    auto picture = [&] {
        PictureLog log;
        renderTree(host.stage(), log);
        return log.text;
    };
    std::string shown = picture();
    double quietUntil = 0;
    int changes = 0, turns = 0, sleepy = 0;
    for (; turns < 8 * 30; ++turns) {
        frames(1);
        if (std::string now = picture(); now != shown) {
            EXPECT_GE(host.now() + 1e-6, quietUntil) << "a change at " << host.now() << " ms, before the due time";
            shown = now;
            ++changes;
        }
        double due = host.stage().msUntilMoving();
        quietUntil = host.now() + due;
        if (due > kFrameMs) ++sleepy;
    }
    ASSERT_EQ(field("pageHome", "speaking"), "true") << "the guide speaks all along";
    EXPECT_GE(changes, 20) << "the sign steps four times a second";
    EXPECT_GE(sleepy, turns / 2) << "most turns are followed by a stretch the stage need not be turned";
}

// [SECTION] listen again

const std::string kClick = "sound play mp3/_SFX_click.mp3 loops=0 volume=1";
std::string play(const std::string& f) { return "sound play " + f + " loops=0 volume=1"; }
std::string stop(const std::string& f) { return "sound stop " + f; }

class ListenAgainTest : public ReadAlongTest {
public:
    /// Narrations playing now (at most one, by the lesson's rule).
    size_t narrationsPlaying() {
        size_t n = 0;
        for (const std::string& f : narrationFiles) n += host.audio().playingOf(f).size();
        return n;
    }
    std::vector<std::string> narrationFiles = {"mp3/AI-Hidung_0.mp3", "mp3/AI-Hidung_1.mp3",
                                               "mp3/AI-Penyakit-Kulit.mp3", "mp3/PD-SistemBesar.mp3"};
};

TEST_F(ListenAgainTest, APanelPlaysItsCurrentEntryAgainFromTheStartStoppingTheOneBefore) {
    openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    tap("subScreen.btnNextPart");
    sounds();
    wait(6000);
    ASSERT_NE(lit(), "null");
    tap("subScreen.@mcbtnSpeaker");
    EXPECT_EQ(sounds(), (Lines{stop("mp3/AI-Hidung_1.mp3"), play("mp3/AI-Hidung_1.mp3"), kClick}));
    EXPECT_EQ(narrationsPlaying(), 1u);
    EXPECT_EQ(label("subScreen.@mcbtnSpeaker"), "up");
    frames(1);
    EXPECT_EQ(lit(), "null") << "from its start: the title first";
    t0 = host.now();
    at(2500);
    EXPECT_EQ(lit(), "\"Di dalam lubang hidung tumbuh rambut-rambut halus.\"");
}

TEST_F(ListenAgainTest, WithTheNarratorOffOnlyTheClickSounds) {
    openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    toggleNarrator();
    sounds();
    tap("subScreen.@mcbtnSpeaker");
    EXPECT_EQ(sounds(), (Lines{kClick}));
}

TEST_F(ListenAgainTest, APageWaitingForItsTextOnlyClicksThenPlaysAgain) {
    startHome();
    host.files().hold();
    main->playFrom("PDBesar");
    frames(2);
    sounds();
    tap("subScreen.@mcbtnSpeaker");
    EXPECT_EQ(sounds(), (Lines{kClick})) << "the narration waits for the card's text";
    host.files().release();
    frames(2);
    EXPECT_EQ(sounds(), (Lines{play("mp3/PD-SistemBesar.mp3")}));
    tap("subScreen.@mcbtnSpeaker");
    EXPECT_EQ(sounds(), (Lines{stop("mp3/PD-SistemBesar.mp3"), play("mp3/PD-SistemBesar.mp3"), kClick}));
    EXPECT_EQ(narrationsPlaying(), 1u);
}

TEST_F(ListenAgainTest, ADiseasePagePlaysItsNarrationAgain) {
    openAndHear("AIPKulit", "mp3/AI-Penyakit-Kulit.mp3");
    tap("subScreen.@mcbtnSpeaker");
    EXPECT_EQ(sounds(), (Lines{stop("mp3/AI-Penyakit-Kulit.mp3"), play("mp3/AI-Penyakit-Kulit.mp3"), kClick}));
    EXPECT_EQ(narrationsPlaying(), 1u);
}

// The list drawer's catcher takes every press on the panel: the speaker never stands above it.
TEST_F(ListenAgainTest, TheSpeakerHidesWhileThePartListIsOpen) {
    openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    EXPECT_TRUE(LessonTest::at("subScreen.@mcbtnSpeaker")->visible());
    tap("subScreen.btnTitlePart");
    frames(1);
    EXPECT_FALSE(LessonTest::at("subScreen.@mcbtnSpeaker")->visible());
    tap("subScreen.bgPart");
    frames(20);
    EXPECT_TRUE(LessonTest::at("subScreen.@mcbtnSpeaker")->visible());
}

TEST_F(ListenAgainTest, AQuizQuestionIsReadInTheShownOrderAndStopsWithItsQuestion) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnEvalAI");
    sounds();
    auto order = std::get<std::vector<double>>(*LessonTest::at("subScreen")->field("arrayRandom"));
    const std::string number = std::to_string(int(order.at(0)));
    const std::string reading = "mp3/Soal-AI_" + number + ".mp3";
    const std::string question = "subScreen.soalAI_" + number;
    tap(question + ".@mcbtnSpeaker");
    EXPECT_EQ(sounds(), (Lines{play(reading), kClick}));
    t0 = host.now();
    // the question, then "A, …" to "D, …": each option lit in its turn, with the words shown beside its letter
    const NarrationTiming t = timingOf(JT_ASSETS_DIR, reading);
    ASSERT_EQ(t.sentences().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        at(t.sentences()[i].startMs + 300);
        EXPECT_EQ(field(question, "litSentence"), quoted(t.text(i))) << "sentence " << i;
    }
    // the words of option B are those the screen shows beside "B"
    bool shown = false;
    Clip* q = clip(question);
    for (size_t k = 0; k < q->childCount(); ++k)
        if (auto* f = dynamic_cast<TextField*>(q->childAt(k)); f && !f->mask() && f->text() == t.text(2)) shown = true;
    EXPECT_TRUE(shown) << "option B reads " << t.text(2);
    // choosing, checking and moving on: the reading goes with its question
    tap(question + ".rdoJawabA");
    tap("subScreen.btnPeriksa");
    frames(6);
    sounds();
    tap("subScreen.btnPeriksa");
    frames(2);
    Lines after = sounds();
    EXPECT_NE(std::find(after.begin(), after.end(), stop(reading)), after.end()) << testing::PrintToString(after);
}

// A private copy of the assets whose timing of the nose narration is damaged (null: missing).
LessonOptions withTiming(const std::string& name, const char* text) {
    fs::path dir = fs::temp_directory_path() / ("jt-read-along-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "mp3");
    for (const auto& e : fs::directory_iterator(JT_ASSETS_DIR))
        if (e.path().filename() != "mp3") fs::create_symlink(e.path(), dir / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(JT_ASSETS_DIR) / "mp3"))
        if (e.path().filename() != "AI-Hidung_0.timing")
            fs::create_symlink(e.path(), dir / "mp3" / e.path().filename());
    if (text) std::ofstream(dir / "mp3" / "AI-Hidung_0.timing") << text;
    LessonOptions o;
    o.assets = dir;
    return o;
}

struct Damage {
    const char* name;
    const char* timing;  // null: no file
    const char* trace;
};

class DamagedTiming : public testing::TestWithParam<Damage> {};

TEST_P(DamagedTiming, LightsNothingAndSaysSoOnce) {
    const Damage& d = GetParam();
    LessonOptions o = withTiming(d.name, d.timing);
    struct Run : ReadAlongTest {
        explicit Run(const LessonOptions& o) : ReadAlongTest(o) {}
        void TestBody() override {}
    } run(o);
    run.openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    Lines trace;
    for (double ms : {1500.0, 6000.0, 12000.0}) {
        run.at(ms);
        EXPECT_EQ(run.lit(), "null") << ms;
        Lines t = run.traced();
        trace.insert(trace.end(), t.begin(), t.end());
    }
    EXPECT_EQ(std::count(trace.begin(), trace.end(), d.trace), 1) << testing::PrintToString(trace);
    fs::remove_all(o.assets);
}

INSTANTIATE_TEST_SUITE_P(
    ReadAlong, DamagedTiming,
    testing::Values(Damage{"missing", nullptr, "read-along: cannot read mp3/AI-Hidung_0.timing"},
                    Damage{"garbage", "\x01\x02 not a timing\n",
                           "read-along: mp3/AI-Hidung_0.timing: line 1: unknown record '\x01\x02 not a timing'"},
                    // a sentence reaching past its text is refused, never lit short
                    Damage{"outside",
                           "length\t5000\nblock\t0\ttext\t-\t0\t0\tHidung\nsentence\t100\t0\t0\t60\t0,0,10,10\n",
                           "read-along: mp3/AI-Hidung_0.timing: line 3: the sentence points outside its block's "
                           "text"}),
    [](const testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jt::test

namespace jt::test {
namespace {

// A timing made for another text than the card shows (a stale one) is accepted but lights nothing:
// a sentence is lit only where the card shows exactly its text.
TEST(ReadAlongStaleTiming, LightsNothingWhereTheCardShowsAnotherText) {
    LessonOptions o = withTiming("stale",
                                 "length\t20000\nblock\t0\ttext\t-\t0\t0\tHidung adalah kata lain.\n"
                                 "sentence\t100\t0\t0\t24\t0,0,300,55\n");
    struct Run : ReadAlongTest {
        explicit Run(const LessonOptions& o) : ReadAlongTest(o) {}
        void TestBody() override {}
    } run(o);
    run.openAndHear("AIHidungAll", "mp3/AI-Hidung_0.mp3");
    for (double ms : {500.0, 5000.0, 15000.0}) {
        run.at(ms);
        EXPECT_EQ(run.lit(), "null") << ms;
        EXPECT_EQ(run.speaking(), "true") << ms;
    }
    for (const std::string& line : run.traced()) EXPECT_FALSE(line.starts_with("read-along")) << line;
    fs::remove_all(o.assets);
}

}  // namespace
}  // namespace jt::test
