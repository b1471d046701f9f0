#pragma once
// A question clip: a question with four answer options. A press chooses an option; when the quiz
// screen asks for the check, the options lock, the right option is marked and a right choice plays
// the correct-answer effect and scores 10.
//
// Timeline: frame 1 the wiring, the waiting stop on frame 5; the check step on frame 10 (label "cek");
// the answer sections "jawabA" … "jawabD" on frames 11, 16, 21, 26, each stopping four frames later.

#include <string>
#include <vector>

#include "quiz/quiz_tables.h"
#include "screen/screen.h"

namespace jt::quiz {

class QuizRunner;

class QuestionClip : public screen::Screen {
public:
    QuestionClip(const QuizTable& quiz, int number);

private:
    void setUp() override;
    void bound() override;
    void rdoDown(Event& e);
    void rdoUp();
    void checkStep();
    void answer(char chosen);
    Clip* option(char letter) const;

    const QuizTable& quiz_;
    int number_;
    QuizRunner* evalAIParent_ = nullptr;
};

}  // namespace jt::quiz
