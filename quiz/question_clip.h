#pragma once
// A question clip: a question with four answer options. A press chooses an option; when the quiz
// screen asks for the check, the options lock, the right option is marked and a right choice plays
// the correct-answer effect and scores 10.
//
// Timeline: frame 1 the wiring, the waiting stop on frame 5; the check step on frame 10 (label "cek");
// the answer sections "jawabA" … "jawabD" on frames 11, 16, 21, 26, each stopping four frames later.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/read_along.h"
#include "engine/sound.h"
#include "quiz/quiz_tables.h"
#include "screen/screen.h"

namespace jt::quiz {

class QuizRunner;

class QuestionClip : public screen::Screen {
public:
    QuestionClip(const QuizTable& quiz, int number);
    /// litSentence (the part of the question or option lit while the speaker reads) and speaking.
    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void setUp() override;
    void bound() override;
    void rdoDown(Event& e);
    void rdoUp();
    void checkStep();
    void answer(char chosen);
    Clip* option(char letter) const;

    // [SECTION] reading aloud: the speaker reads the question and its options "A, …" as shown
    void placeSpeaker();
    void readAloud();
    std::string readingFile() const;  // "mp3/Soal-AI_3.mp3"
    void onDestroyed() override;      // a reading still heard stops with its question

    const QuizTable& quiz_;
    int number_;
    QuizRunner* evalAIParent_ = nullptr;
    std::unique_ptr<Sound> reading_;
    PlaybackId readingPlayback_ = 0;
    content::ReadAlong readAlong_{
        *this, {[this] { return link().narratorPlayback(); }, [this] { return link().narratorSwitch() == 1; }}};
};

}  // namespace jt::quiz
