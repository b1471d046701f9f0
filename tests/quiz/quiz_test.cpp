// The quiz screens and their question clips, driven through the real library on the headless stage.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include "quiz/quiz_runner.h"
#include "quiz/shuffle.h"
#include "tests/support/lesson_fixture.h"

namespace jt::test {
namespace {

using Lines = std::vector<std::string>;
// Sound log lines are compared whole, so the loop count and the volume are part of what the tests
// demand, not just the file played.
const std::string kClick = "sound play mp3/_SFX_click.mp3 loops=0 volume=1";
const std::string kCorrect = "sound play mp3/_SFX_correct.mp3 loops=0 volume=1";

// One row of fixed facts per quiz, so the same tests can run on both. The keys are indexed by
// question clip number, not by the place a question has in a run: clip n's key is keys[n - 1].
struct Quiz {
    const char* name;
    const char* homeButton;
    const char* menuButton;
    const char* menu;      ///< the topic menu's label, where the finish button leads
    const char* question;  ///< instance name of question clip n: this followed by n
    const char* keys;      ///< the right options of question clips 1 … 10
    const char* breadcrumb;
};
const Quiz kSenseOrgans{"SenseOrgans", "btnHomeAI",  "pageAI.btnEvalAI",    "AI",
                        "soalAI_",     "ABCCDCBDAC", "Alat Indra > Latihan"};
const Quiz kCirculation{
    "Circulation", "btnHomePD", "pagePD.btnEvalPD", "PD", "soalPD_", "CADDADDBCB", "Sistem Peredaran Darah > Latihan"};

// Takes the list by value, so sorting does not disturb the caller's order. Comparing the sorted
// copy with 1 … 10 catches a wrong length, a duplicate and a number out of range in one step; a
// list holding 3 twice and no 7 fails.
bool isPermutation(std::vector<int> order) {
    std::sort(order.begin(), order.end());
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 1);
    return order == expected;
}

// Gives the next letter, with D wrapping round to A, so the result is one of the four options and
// differs from the key: B gives C, D gives A.
char wrongFor(char key) { return key == 'D' ? 'A' : char(key + 1); }

// Two numberings meet here. A position is a place in the run, 0 to 9; a clip number, 1 to 10,
// names the question shown there, and order() maps the one to the other. The helpers take
// positions, so a test need not know which question was drawn. Call enter() first: without the
// quiz on screen there is no order to read.
class QuizTest : public LessonTest {
protected:
    /// From home to the quiz through its menu button; the first question waits, sounds emptied.
    void enter(const Quiz& q) {
        // Only the address is kept, so the row passed in must outlive the test; the constants and
        // the test parameters do.
        quiz = &q;
        startHome();
        enterTopic(q.homeButton, q.menuButton);
        sounds();
    }
    // Null when subScreen is missing or is not a quiz, since dynamic_cast passes a null pointer
    // through.
    quiz::QuizRunner* runner() { return dynamic_cast<quiz::QuizRunner*>(at("subScreen")); }
    std::vector<int> order() {
        // The order is read from the running quiz as doubles and turned into ints. A missing field
        // gives an empty list, which isPermutation() then refuses.
        auto v = at("subScreen")->field("arrayRandom");
        std::vector<int> out;
        if (v)
            for (double d : std::get<std::vector<double>>(*v)) out.push_back(int(d));
        return out;
    }
    // at() throws for a position outside the run; a negative one becomes a huge size_t and throws
    // too.
    int numberAt(int position) { return order().at(size_t(position)); }
    // If the sense organs run starts with clip 4, keyAt(0) reads keys[3], which is C.
    char keyAt(int position) { return quiz->keys[numberAt(position) - 1]; }
    std::string question(int position) {
        return "subScreen." + std::string(quiz->question) + std::to_string(numberAt(position));
    }
    std::string option(int position, char letter) { return question(position) + ".rdoJawab" + letter; }
    std::string button() { return label("subScreen.btnPeriksa"); }
    // The question mark stands for anything that is not a text field, so a wrong path shows up as
    // a failed comparison rather than a null dereference.
    std::string text(const std::string& path) {
        auto* t = dynamic_cast<TextField*>(at(path));
        return t ? t->text() : "?";
    }
    // std::stoi throws when the field does not start with a number, which fails the test instead
    // of passing as a score of 0.
    int score() { return std::stoi(field("subScreen", "nilaiEvalAI")); }

    // An object without bounds gives the default point, but the object itself must exist, because
    // the result of at() is dereferenced unchecked.
    Point centre(const std::string& path) {
        auto b = at(path)->stageBounds();
        return b ? b->centre() : Point{};
    }
    // Leaves the pointer down, so a test can look at the held state or slide away before it calls
    // releaseAt(). The move comes first so that the pointer is already over the object when the
    // press arrives.
    void pressAt(const std::string& path) {
        host.stage().pointerMove(centre(path));
        host.stage().pointerDown(centre(path));
    }
    void releaseAt(const std::string& path) {
        host.stage().pointerMove(centre(path));
        host.stage().pointerUp(centre(path));
    }
    /// Moves the pointer onto an object and off it again, onto the empty right edge of the stage.
    void slideOff(const std::string& path) {
        host.stage().pointerMove(centre(path));
        host.stage().pointerMove(Point{1070, 1300});
    }

    /// Chooses an option of the question at `position`, checks it, and lets the answer section play.
    void answer(int position, char letter) {
        // The option has to come first: the check button stays in periksaDis, and ignores presses,
        // until something is chosen.
        tap(option(position, letter));
        tap("subScreen.btnPeriksa");
        frames(6);
    }
    // Taps the same button as answer() does. It moves on only because the check has turned the
    // button to lanjutUp, so call it after answer() for the same question.
    void next() {
        tap("subScreen.btnPeriksa");
        frames(6);
    }
    /// Plays the whole run, `right` questions answered right first, then the others wrong.
    void playRun(int right) {
        // With right = 7, positions 0 to 6 get their key and 7 to 9 a wrong letter, for a score of
        // 70. The next() after the tenth answer leads on to the result section.
        for (int p = 0; p < 10; ++p) {
            answer(p, p < right ? keyAt(p) : wrongFor(keyAt(p)));
            next();
        }
        frames(6);
    }

    // Replaced by enter(); the default keeps the pointer valid before that.
    const Quiz* quiz = &kSenseOrgans;
};

// ---- the order of a run ------------------------------------------------------------------------

struct ShuffleRow {
    const char* name;
    // Must not be empty: the test picks a number by the remainder of the call count over this
    // list's size.
    std::vector<double> draws;  ///< the source's numbers, repeated as needed
    std::vector<int> order;     ///< empty: any permutation
};

class QuizShuffle : public ::testing::TestWithParam<ShuffleRow> {};

// Counting the calls pins the number of draws as well as the result, so a shuffle that skipped the
// last, pointless draw would fail even with the right order.
TEST_P(QuizShuffle, DrawsTenTimesFromTheTopDown) {
    const ShuffleRow& row = GetParam();
    size_t calls = 0;
    quiz::Order o = quiz::shuffledOrder([&] { return row.draws[calls++ % row.draws.size()]; });
    EXPECT_EQ(calls, 10u);
    std::vector<int> got(o.begin(), o.end());
    if (row.order.empty()) {
        EXPECT_TRUE(isPermutation(got));
    } else {
        EXPECT_EQ(got, row.order);
    }
}

// The Half row can be followed by hand, with a going down from position 9 and the partner at the
// whole part of r * (a + 1). At 9, 0.5 * 10 gives 5, so 10 and 6 change places; at 8, 4.5 gives 4,
// which brings 5 there. That is why the row ends in 5, 6. The faulty row's numbers lie outside 0
// to 1 or are not numbers, so only a complete permutation is asked of it.
INSTANTIATE_TEST_SUITE_P(
    Sources, QuizShuffle,
    ::testing::Values(
        // r = 0 always swaps with position 0: the first number travels to the end.
        ShuffleRow{"AlwaysZero", {0.0}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}},
        // r just below 1 always draws a itself: nothing moves.
        ShuffleRow{"JustBelowOne", {std::nextafter(1.0, 0.0)}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        ShuffleRow{"Half", {0.5}, {1, 10, 2, 8, 3, 7, 4, 9, 5, 6}},
        ShuffleRow{"FaultySourceStillPermutes", {1.0, -0.25, std::numeric_limits<double>::quiet_NaN(), 7.5}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- start-up, leaving and entering again ------------------------------------------------------

class QuizStart : public QuizTest, public ::testing::WithParamInterface<Quiz> {};

TEST_P(QuizStart, ComesUpOnTheFirstQuestionOfAFreshOrder) {
    enter(GetParam());
    EXPECT_EQ(section(), std::string(quiz->menu) + "Eval");
    EXPECT_TRUE(isPermutation(order()));
    // soal counts positions from 0 while the indicator shows them from 1, so both describe the
    // first question.
    EXPECT_EQ(field("subScreen", "soal"), "0");
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(text("subScreen.txtBreadCrumb"), quiz->breadcrumb);
    EXPECT_EQ(text("subScreen.txtIndikator"), " 1 / 10");
    EXPECT_EQ(button(), "periksaDis");
    // The first question's section has run to its stop and waits; only that question is shown.
    Clip* r = runner();
    // The section's label carries the clip number, not the position: a run starting with clip 4
    // waits at soal4, on frame 1 + 5 * 4 = 21.
    EXPECT_EQ(r->currentLabel(), "soal" + std::to_string(numberAt(0)));
    EXPECT_FALSE(r->isPlaying());
    EXPECT_EQ(r->currentFrame(), 1 + 5 * numberAt(0)) << "question sections stop on 6, 11, … 51";
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(exists("subScreen." + std::string(quiz->question) + std::to_string(n)), n == numberAt(0)) << n;
    Clip* q = clip(question(0));
    EXPECT_EQ(q->currentFrame(), 5);
    EXPECT_FALSE(q->isPlaying());
    for (char l : {'A', 'B', 'C', 'D'}) EXPECT_EQ(label(option(0, l)), "uncheck");
    EXPECT_TRUE(sounds().empty());
}

TEST_P(QuizStart, LeavingMidRunAndEnteringAgainStartsAfresh) {
    enter(GetParam());
    const std::vector<int> first = order();
    for (int p = 0; p < 5; ++p) {
        answer(p, keyAt(p));
        next();
    }
    // Five right answers at 10 points each. These are ASSERTs because the fresh start below proves
    // something only if there was progress to lose.
    ASSERT_EQ(score(), 50);
    ASSERT_EQ(field("subScreen", "soal"), "5");
    back();
    frames(10);
    ASSERT_EQ(section(), quiz->menu);
    // Goes back in from the topic menu instead of through enter(), which would start from home
    // again.
    tap(quiz->menuButton);
    frames(30);
    ASSERT_EQ(section(), std::string(quiz->menu) + "Eval");
    EXPECT_EQ(text("subScreen.txtIndikator"), " 1 / 10");
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(field("subScreen", "soal"), "0");
    EXPECT_EQ(button(), "periksaDis");
    EXPECT_TRUE(isPermutation(order()));
    // The lists are compared whole, so two orders may share some positions. Two uniform draws
    // would coincide about once in 3,628,800.
    EXPECT_NE(order(), first) << "every visit draws a new order";
}

INSTANTIATE_TEST_SUITE_P(Quizzes, QuizStart, ::testing::Values(kSenseOrgans, kCirculation),
                         [](const auto& info) { return std::string(info.param.name); });

// The run's positions are 0 to 9, so -1, 10 and 11 lie just outside both ends. An option is chosen
// first so that a check let through by mistake would have an answer to act on and would show in
// the clip, the label or the sounds.
TEST_F(QuizTest, PositionsOutsideTheRunShowAndCheckNothing) {
    enter(kSenseOrgans);
    tap(option(0, 'B'));
    const int frame = runner()->currentFrame();
    for (int position : {-1, 10, 11}) {
        runner()->cekArray(position);
        runner()->cekJawab(position);
    }
    EXPECT_EQ(runner()->currentFrame(), frame);
    EXPECT_EQ(clip(question(0))->currentFrame(), 5);
    EXPECT_EQ(label(option(0, 'B')), "check");
    EXPECT_TRUE(sounds().empty());
}

// ---- the check/next button ---------------------------------------------------------------------

enum class Pointer { Press, Leave, Release };

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
const char* eventName(Pointer e) { return e == Pointer::Press ? "Press" : e == Pointer::Leave ? "Leave" : "Release"; }

// One cell of the button's state table: the state before, one pointer event, and what must hold
// afterwards. In the lanjut rows checks is true although the event itself checks nothing, because
// reach() has already done the check and the clip still stands on its answer.
struct ButtonRow {
    const char* state;
    Pointer event;
    const char* after;
    bool clicks;
    bool checks;  ///< the question clip plays its answer section
    bool moves;   ///< the next question is shown
};

class QuizButton : public QuizTest, public ::testing::WithParamInterface<ButtonRow> {
protected:
    // Builds a state by real input, starting from the disabled button that enter() leaves. The
    // steps add up: lanjutDown needs the choice, a full tap to check, and then a press that is
    // held. periksaUp needs only the choice.
    void reach(const std::string& state) {
        if (state == "periksaDis") return;
        tap(option(0, 'B'));
        if (state == "periksaDown") pressAt("subScreen.btnPeriksa");
        if (state == "lanjutUp" || state == "lanjutDown") tap("subScreen.btnPeriksa");
        if (state == "lanjutDown") pressAt("subScreen.btnPeriksa");
    }
};

TEST_P(QuizButton, EachStateReactsOnlyAsItsRowSays) {
    const ButtonRow& row = GetParam();
    enter(kSenseOrgans);
    const std::string firstQuestion = question(0);
    reach(row.state);
    // Lets an answer section started by reach() finish, so that the label and the sounds taken
    // below belong to the state before the event.
    frames(6);
    ASSERT_EQ(button(), row.state);
    const std::string questionLabel = label(firstQuestion);
    sounds();

    const std::string b = "subScreen.btnPeriksa";
    // Leave goes through slideOff(), which first moves onto the button, so there is something to
    // leave. For the Up states, Release sends a pointer up with no press before it.
    switch (row.event) {
        case Pointer::Press: pressAt(b); break;
        case Pointer::Leave: slideOff(b); break;
        case Pointer::Release: releaseAt(b); break;
    }
    frames(6);
    EXPECT_EQ(button(), row.after);
    EXPECT_EQ(sounds(), row.clicks ? Lines{kClick} : Lines{});
    EXPECT_EQ(field("subScreen", "soal"), row.moves ? "1" : "0");
    EXPECT_EQ(text("subScreen.txtIndikator"), row.moves ? " 2 / 10" : " 1 / 10");
    // This case comes first because after a move the old question clip is gone and has no label
    // left to read.
    if (row.moves) {
        EXPECT_FALSE(exists(firstQuestion));
        EXPECT_EQ(runner()->currentLabel(), "soal" + std::to_string(numberAt(1)));
    } else if (row.checks) {
        EXPECT_EQ(label(firstQuestion), "jawabB");
    } else {
        EXPECT_EQ(label(firstQuestion), questionLabel);
    }
}

// Covers the five states times three events. The last row returns to periksaDis rather than
// periksaUp because the new question has no choice yet.
INSTANTIATE_TEST_SUITE_P(StateTable, QuizButton,
                         ::testing::Values(ButtonRow{"periksaDis", Pointer::Press, "periksaDis", false, false, false},
                                           ButtonRow{"periksaDis", Pointer::Leave, "periksaDis", false, false, false},
                                           ButtonRow{"periksaDis", Pointer::Release, "periksaDis", false, false, false},
                                           ButtonRow{"periksaUp", Pointer::Press, "periksaDown", false, false, false},
                                           ButtonRow{"periksaUp", Pointer::Leave, "periksaUp", false, false, false},
                                           ButtonRow{"periksaUp", Pointer::Release, "periksaUp", false, false,
                                                     false},  // press began elsewhere
                                           ButtonRow{"periksaDown", Pointer::Press, "periksaDown", false, false, false},
                                           ButtonRow{"periksaDown", Pointer::Leave, "periksaUp", false, false, false},
                                           ButtonRow{"periksaDown", Pointer::Release, "lanjutUp", true, true, false},
                                           ButtonRow{"lanjutUp", Pointer::Press, "lanjutDown", false, true, false},
                                           ButtonRow{"lanjutUp", Pointer::Leave, "lanjutUp", false, true, false},
                                           ButtonRow{"lanjutUp", Pointer::Release, "lanjutUp", false, true, false},
                                           ButtonRow{"lanjutDown", Pointer::Press, "lanjutDown", false, true, false},
                                           ButtonRow{"lanjutDown", Pointer::Leave, "lanjutUp", false, true, false},
                                           ButtonRow{"lanjutDown", Pointer::Release, "periksaDis", true, false, true}),
                         [](const auto& info) { return std::string(info.param.state) + eventName(info.param.event); });

// ---- choosing and checking -------------------------------------------------------------------

TEST_F(QuizTest, ChoosingActsOnPressAndKeepsOnlyTheLastChoice) {
    enter(kSenseOrgans);
    // A press alone chooses; the release may land anywhere.
    pressAt(option(0, 'B'));
    host.stage().pointerMove(Point{1070, 1300});
    host.stage().pointerUp(Point{1070, 1300});
    EXPECT_EQ(label(option(0, 'B')), "check");
    EXPECT_EQ(button(), "periksaUp");
    tap(option(0, 'C'));
    // B is tapped twice in a row to show that a second press does not clear the choice.
    tap(option(0, 'B'));
    tap(option(0, 'B'));
    for (char l : {'A', 'B', 'C', 'D'}) EXPECT_EQ(label(option(0, l)), l == 'B' ? "check" : "uncheck") << l;
    EXPECT_EQ(button(), "periksaUp");
    EXPECT_TRUE(sounds().empty()) << "choosing plays no sound";
}

TEST_F(QuizTest, OptionsIgnorePressesAfterTheCheck) {
    enter(kSenseOrgans);
    const char key = keyAt(0);
    const char wrong = wrongFor(key);
    // A wrong answer keeps the key and the choice on different options. The later taps also press
    // the key, so a late change of answer would show in the labels or the score.
    answer(0, wrong);
    sounds();
    for (char l : {'A', 'B', 'C', 'D'}) tap(option(0, l));
    frames(2);
    for (char l : {'A', 'B', 'C', 'D'})
        EXPECT_EQ(label(option(0, l)), l == key ? "correct" : l == wrong ? "check" : "uncheck") << l;
    EXPECT_EQ(button(), "lanjutUp");
    EXPECT_EQ(score(), 0);
    EXPECT_TRUE(sounds().empty());
}

// Every option of every question clip, checked: only the key's option sounds the correct effect and
// scores; the key's option is always marked, a wrong choice stays chosen beside it.
struct KeyRow {
    Quiz quiz;
    char letter;
};

class QuizAnswerKey : public QuizTest, public ::testing::WithParamInterface<KeyRow> {};

// Chooses one letter for the whole run, so the score rises only at clips with that key. For A in
// the sense organs quiz those are clips 1 and 9, which makes 20 in the end.
TEST_P(QuizAnswerKey, OnlyTheKeysOptionScoresAndSounds) {
    const KeyRow& row = GetParam();
    enter(row.quiz);
    std::set<int> seen;
    for (int p = 0; p < 10; ++p) {
        const int n = numberAt(p);
        seen.insert(n);
        const char key = keyAt(p);
        const bool right = row.letter == key;
        const int before = score();
        // Effects from earlier questions may still be playing, so the test compares the count
        // before and after instead of expecting exactly one.
        const size_t correctPlaying = host.audio().playingOf("mp3/_SFX_correct.mp3").size();
        // Drops the click that next() made for the question before.
        sounds();
        answer(p, row.letter);
        const Lines s = sounds();
        SCOPED_TRACE(std::string(row.quiz.question) + std::to_string(n) + " chosen " + row.letter);
        EXPECT_EQ(score(), before + (right ? 10 : 0));
        // The answer section sounds first; the check's click follows without stopping it.
        EXPECT_EQ(s, (right ? Lines{kCorrect, kClick} : Lines{kClick}));
        EXPECT_EQ(host.audio().playingOf("mp3/_SFX_correct.mp3").size(), correctPlaying + (right ? 1 : 0));
        for (char l : {'A', 'B', 'C', 'D'})
            EXPECT_EQ(label(option(p, l)), l == key ? "correct" : l == row.letter ? "check" : "uncheck") << l;
        Clip* q = clip(question(p));
        EXPECT_EQ(q->currentLabel(), std::string("jawab") + row.letter);
        // Answer sections end five frames apart: A on 15, B on 20, C on 25, D on 30.
        EXPECT_EQ(q->currentFrame(), 15 + 5 * (row.letter - 'A')) << "the answer section stops on its last frame";
        EXPECT_FALSE(q->isPlaying());
        next();
    }
    // Ten different clips were seen, so the random order left no question out of the key check.
    EXPECT_EQ(seen.size(), 10u);
}

// Two quizzes by four letters give eight runs of ten questions, which is all 80 options.
INSTANTIATE_TEST_SUITE_P(EveryOption, QuizAnswerKey,
                         ::testing::Values(KeyRow{kSenseOrgans, 'A'}, KeyRow{kSenseOrgans, 'B'},
                                           KeyRow{kSenseOrgans, 'C'}, KeyRow{kSenseOrgans, 'D'},
                                           KeyRow{kCirculation, 'A'}, KeyRow{kCirculation, 'B'},
                                           KeyRow{kCirculation, 'C'}, KeyRow{kCirculation, 'D'}),
                         [](const auto& info) { return std::string(info.param.quiz.name) + info.param.letter; });

// ---- the result ----------------------------------------------------------------------------------

struct ResultRow {
    const char* name;
    Quiz quiz;
    int right;
    const char* score;
    bool happy;
};

class QuizResult : public QuizTest, public ::testing::WithParamInterface<ResultRow> {};

// Exactly one of the two characters may be visible. The 70 and 60 rows sit on either side of the
// pass mark, and as scores move in steps of 10 there is none between them.
TEST_P(QuizResult, ShowsTheScoreWithTheCharacterOfThePassMark) {
    const ResultRow& row = GetParam();
    enter(row.quiz);
    playRun(row.right);
    EXPECT_EQ(runner()->currentLabel(), "selesai");
    // One section past the tenth question, which stops on 51.
    EXPECT_EQ(runner()->currentFrame(), 56);
    EXPECT_FALSE(runner()->isPlaying());
    // soal ends one past the last position, while the indicator checked below stays at 10 / 10 and
    // does not count on to 11.
    EXPECT_EQ(field("subScreen", "soal"), "10");
    EXPECT_EQ(field("subScreen", "nilaiEvalAI"), row.score);
    EXPECT_EQ(text("subScreen.txtNilai"), row.score);
    EXPECT_EQ(at("subScreen.charHappy")->visible(), row.happy);
    EXPECT_EQ(at("subScreen.charSad")->visible(), !row.happy);
    EXPECT_EQ(text("subScreen.txtIndikator"), " 10 / 10");
}

INSTANTIATE_TEST_SUITE_P(Scores, QuizResult,
                         ::testing::Values(ResultRow{"AllRight", kSenseOrgans, 10, "100", true},
                                           ResultRow{"PassMark", kCirculation, 7, "70", true},
                                           ResultRow{"BelowThePassMark", kSenseOrgans, 6, "60", false},
                                           ResultRow{"NoneRight", kCirculation, 0, "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class QuizFinish : public QuizTest, public ::testing::WithParamInterface<Quiz> {};

TEST_P(QuizFinish, AnyReleaseOverTheFinishButtonLeadsToTheTopicMenu) {
    enter(GetParam());
    playRun(3);
    // Clears what the run sounded, so the single click expected at the end can only come from the
    // finish button.
    sounds();
    pressAt("subScreen.btnSelesai");
    EXPECT_EQ(label("subScreen.btnSelesai"), "down");
    // The pointer moves away without being released, so leaving alone must put the button back up.
    slideOff("subScreen.btnSelesai");
    EXPECT_EQ(label("subScreen.btnSelesai"), "up");
    EXPECT_EQ(section(), std::string(quiz->menu) + "Eval") << "pressing and leaving do not finish";
    // The press began elsewhere; the release over the button still finishes.
    releaseAt("subScreen.btnSelesai");
    // Checked without running a frame: the section changes within the release itself. The quiz
    // screen is only required to be gone after the thirty frames below.
    EXPECT_EQ(section(), quiz->menu);
    EXPECT_EQ(sounds(), Lines{kClick});
    frames(30);
    EXPECT_FALSE(exists("subScreen"));
    EXPECT_EQ(section(), quiz->menu);
}

INSTANTIATE_TEST_SUITE_P(Quizzes, QuizFinish, ::testing::Values(kSenseOrgans, kCirculation),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jt::test
