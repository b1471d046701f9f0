#pragma once
// The quiz screen: shows the topic's ten question clips one at a time in a new random order, drives
// the check/next button, counts the score and ends on the result with the finish button.
//
// Timeline: frame 1 the start-up; the question sections "soal1" … "soal10" stop on frames 6, 11, … 51;
// the result section "selesai" runs its set-up on frame 52 and stops on frame 56.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "quiz/quiz_tables.h"
#include "quiz/shuffle.h"
#include "screen/screen.h"

namespace jt::quiz {

class QuizRunner : public screen::Screen {
public:
    explicit QuizRunner(const QuizTable& table);
    std::optional<FieldValue> field(const std::string& name) const override;

    /// Shows the question at a position of the run (plays its section); does nothing for a position
    /// or a question number out of range.
    void cekArray(int position);
    /// Asks the question clip at a position of the run to check its answer (plays it from "cek");
    /// does nothing for a position or a question number out of range.
    void cekJawab(int position);

    // What the question clips use.
    /// An option was chosen: the check button becomes enabled, or stays so.
    void enableCheck();
    /// A right answer: the score grows by `points`.
    void addScore(int32_t points) { nilaiEvalAI_ += points; }
    const QuizTable& table() const { return table_; }

private:
    void setUp() override;
    void bound() override;
    void resultSetUp();
    void periksaDown();
    void periksaOut();
    void periksaUp();
    void check();
    void next();
    void selesaiDown();
    void selesaiOut();
    void selesaiUp();
    /// The check/next button; it lives on the question sections only.
    Clip* btnPeriksa() const { return child<Clip>("btnPeriksa"); }
    struct PeriksaRow;
    static const PeriksaRow kPeriksa[];
    /// The row of the check/next button's current state; null without the button.
    const PeriksaRow* periksaRow() const;
    /// The question number at a position, or 0 when either is out of range.
    int questionAt(int position) const;

    const QuizTable& table_;
    TextField* txtBreadCrumb_ = nullptr;
    TextField* txtIndikator_ = nullptr;
    int32_t nilaiEvalAI_ = 0;
    Order arrayRandom_{};
    int32_t soal_ = 0;
};

}  // namespace jt::quiz
