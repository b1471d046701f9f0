/*
 * Binds one runner per quiz table and one clip per question 1 to kQuestions; std::cref stores
 * references, so the tables must outlive the registry.
 */
#include "quiz/register.h"

#include <functional>

#include "quiz/question_clip.h"
#include "quiz/quiz_runner.h"
#include "screen/register.h"

namespace jt::quiz {

void registerClasses(lib::Registry& r) {
    for (const QuizTable& q : quizzes()) {
        screen::addScreen<QuizRunner>(r, q.runnerClass, std::cref(q));
        for (int n = 1; n <= kQuestions; ++n) screen::addScreen<QuestionClip>(r, questionClass(q, n), std::cref(q), n);
    }
}

}  // namespace jt::quiz
