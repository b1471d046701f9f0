#pragma once
// The two quizzes as table rows: what differs between the sense-organ and the circulation quiz,
// the answer key of their question clips included.

#include <array>
#include <string>

namespace jt::quiz {

inline constexpr int kQuestions = 10;

struct QuizTable {
    const char* runnerClass;    ///< the quiz screen's class
    const char* subScreen;      ///< the main stage's label that shows it
    const char* breadcrumb;     ///< txtBreadCrumb
    const char* questionName;   ///< instance name of question clip n: this followed by n
    const char* questionClass;  ///< class of question clip n: this followed by n
    const char* finishLabel;    ///< where the finish button sends the main stage (the topic menu)
    const char* answerKey;      ///< the right option ('A' … 'D') of question clips 1 … 10, in order
};

/// The sense-organ quiz ("AIEval") and the circulation quiz ("PDEval").
const std::array<QuizTable, 2>& quizzes();

/// The right option of question clip `number` (1 … 10) of a quiz.
inline char keyOf(const QuizTable& quiz, int number) { return quiz.answerKey[number - 1]; }
inline std::string questionName(const QuizTable& quiz, int number) {
    return quiz.questionName + std::to_string(number);
}
inline std::string questionClass(const QuizTable& quiz, int number) {
    return quiz.questionClass + std::to_string(number);
}

}  // namespace jt::quiz
