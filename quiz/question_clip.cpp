#include "quiz/question_clip.h"

#include "engine/diagnostics.h"
#include "engine/stage.h"
#include "quiz/quiz_runner.h"

namespace jt::quiz {
namespace {

constexpr char kLetters[] = {'A', 'B', 'C', 'D'};
constexpr int kWaitingStop = 5;
constexpr int kCheckFrame = 10;
/// The first frame of the answer section of option i (0 … 3): 11, 16, 21, 26; it stops 4 frames later.
constexpr int answerFrame(int i) { return 11 + 5 * i; }

std::string optionName(char letter) { return std::string("rdoJawab") + letter; }

}  // namespace

QuestionClip::QuestionClip(const QuizTable& quiz, int number) : quiz_(quiz), number_(number) {
    for (char l : kLetters) needChild<Clip>(optionName(l));
}

void QuestionClip::bound() {
    setFrameScript(kWaitingStop, [this] { stop(); });
    setFrameScript(kCheckFrame, [this] { checkStep(); });
    for (int i = 0; i < 4; ++i) {
        setFrameScript(answerFrame(i), [this, i] { answer(kLetters[i]); });
        setFrameScript(answerFrame(i) + 4, [this] { stop(); });
    }
}

Clip* QuestionClip::option(char letter) const { return child<Clip>(optionName(letter)); }

void QuestionClip::setUp() {
    evalAIParent_ = dynamic_cast<QuizRunner*>(parent());
    if (!evalAIParent_)
        reportMisuse(this, "question clip '" + className() +
                               "' is not placed on a quiz screen; place it in a question "
                               "section of " +
                               quiz_.runnerClass);
    for (char l : kLetters)
        if (Clip* o = option(l)) o->on<&QuestionClip::rdoDown>(EventType::Press, this);
    placeSpeaker();
}

void QuestionClip::rdoUp() {
    for (char l : kLetters)
        if (Clip* o = option(l)) o->playFrom("uncheck");
}

void QuestionClip::rdoDown(Event& e) {
    rdoUp();
    static_cast<Clip*>(e.currentTarget)->playFrom("check");
    if (evalAIParent_) evalAIParent_->enableCheck();
}

void QuestionClip::checkStep() {
    for (char l : kLetters)
        if (Clip* o = option(l)) o->off<&QuestionClip::rdoDown>(EventType::Press, this);
    for (int i = 0; i < 4; ++i)
        if (Clip* o = option(kLetters[i]); o && o->currentLabel() == "check") {
            playFrom(answerFrame(i));
            return;
        }
    // Without a choice there is nothing to mark: the clip waits here, locked.
    stop();
}

void QuestionClip::answer(char chosen) {
    const char key = keyOf(quiz_, number_);
    Clip* right = option(key);
    if (chosen == key) {
        link().playCorrect();
        if (right) right->playFrom("correct");
        if (evalAIParent_) evalAIParent_->addScore(10);
    } else {
        if (right) right->playFrom("correct");
        if (Clip* mine = option(chosen)) mine->playFrom("check");
    }
}

// [SECTION] reading aloud

namespace {
// Right of the guide, between the options (and the feedback strip under them) and the check button.
constexpr Point kSpeakerAt{950, 1400};
constexpr Point kSignAt{886, 1386};
}  // namespace

void QuestionClip::placeSpeaker() {
    wireButton(readAlong_.placeSpeaker(kSpeakerAt), {.action = [this] { readAloud(); }, .upAfterAction = true});
    readAlong_.placeSign(kSignAt);
}

std::string QuestionClip::readingFile() const {
    // the question clips' class prefix names the quiz: "mcSoalAI_" -> "mp3/Soal-AI_"
    return "mp3/Soal-" + std::string(quiz_.questionClass).substr(6) + std::to_string(number_) + ".mp3";
}

void QuestionClip::readAloud() {
    if (link().narratorSwitch() != 1) return;  // only the click
    link().stopNarrator();
    if (!reading_) reading_ = std::make_unique<Sound>(stage()->audio(), readingFile());
    link().playNarration(*reading_);
    readingPlayback_ = link().narratorPlayback();
    readAlong_.setCard(this);
    readAlong_.follow(readingFile());
}

std::optional<FieldValue> QuestionClip::field(const std::string& name) const {
    if (name == "litSentence") return fieldText(readAlong_.lit());
    if (name == "speaking") return FieldValue{readAlong_.speaking()};
    return std::nullopt;
}

void QuestionClip::onDestroyed() {
    // a reading still heard when its question goes (the next question, the result) stops with it
    if (readingPlayback_ && linked() && link().narratorPlayback() == readingPlayback_) link().stopNarrator();
    Screen::onDestroyed();
}

}  // namespace jt::quiz
