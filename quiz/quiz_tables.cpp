/*
 * Holds the rows that set the two quizzes apart; keyOf picks from answerKey by position, so
 * question 4 of the first row takes index 3, 'C'.
 */
#include "quiz/quiz_tables.h"

namespace jt::quiz {

const std::array<QuizTable, 2>& quizzes() {
    // Built on the first call and kept until the program ends, so screens may hold references to a
    // row.
    static const std::array<QuizTable, 2> rows{{
        {
            .runnerClass = "mcEvalAI",
            .subScreen = "AIEval",
            .breadcrumb = "Alat Indra > Latihan",
            .questionName = "soalAI_",
            .questionClass = "mcSoalAI_",
            .finishLabel = "AI",
            //            1234567890
            .answerKey = "ABCCDCBDAC",
        },
        {
            .runnerClass = "mcEvalPD",
            .subScreen = "PDEval",
            .breadcrumb = "Sistem Peredaran Darah > Latihan",
            .questionName = "soalPD_",
            .questionClass = "mcSoalPD_",
            .finishLabel = "PD",
            //            1234567890
            .answerKey = "CADDADDBCB",
        },
    }};
    return rows;
}

}  // namespace jt::quiz
