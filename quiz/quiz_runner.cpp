/*
 * Runs a quiz on one timeline whose sections are visited out of order. Start-up shuffles the
 * question numbers, and soal_ walks that order; each position is turned into a question number and
 * then into a section label or clip name. The button's current label decides whether a release
 * checks the answer or moves on. Question clips call back to enable the button and add points, and
 * the total is read when the result section starts.
 */
#include "quiz/quiz_runner.h"

#include "engine/stage.h"

namespace jt::quiz {
namespace {

// Follows directly on the last question stop, questionStop(10) = 51.
constexpr int kResultFrame = 52;
constexpr int kResultStop = 56;
/// The stop of the question section shown n-th in the timeline (n = 1 … 10): 6, 11, … 51.
constexpr int questionStop(int n) { return 1 + 5 * n; }

std::string indicator(int number) { return " " + std::to_string(number) + " / 10"; }

}  // namespace

QuizRunner::QuizRunner(const QuizTable& table) : table_(table) {
    needChild(txtBreadCrumb_, "txtBreadCrumb");
    needChild(txtIndikator_, "txtIndikator");
    needChild<Clip>("btnPeriksa");
    for (int n = 1; n <= kQuestions; ++n) placedChild(questionName(table_, n));
    for (const char* n : {"txtNilai", "btnSelesai", "charHappy", "charSad"}) placedChild(n);
}

void QuizRunner::bound() {
    for (int n = 1; n <= kQuestions; ++n) setFrameScript(questionStop(n), [this] { stop(); });
    setFrameScript(kResultFrame, [this] { resultSetUp(); });
    setFrameScript(kResultStop, [this] { stop(); });
}

void QuizRunner::setUp() {
    stop();
    if (txtBreadCrumb_) txtBreadCrumb_->setText(table_.breadcrumb);
    if (Clip* b = btnPeriksa()) {
        b->on<&QuizRunner::periksaDown>(EventType::Press, this);
        b->on<&QuizRunner::periksaOut>(EventType::Leave, this);
        b->on<&QuizRunner::periksaUp>(EventType::Release, this);
    }
    nilaiEvalAI_ = 0;
    // The order must be filled before cekArray(0) reads its first entry.
    arrayRandom_ = shuffledOrder([this] { return stage()->random(); });
    soal_ = 0;
    cekArray(0);
    if (txtIndikator_) txtIndikator_->setText(indicator(1));
}

// Zero can mean "none" because question numbers start at 1. The position is tested before it is
// used as an index, so position 10, one past the last, gives 0 without reading the array.
int QuizRunner::questionAt(int position) const {
    if (position < 0 || position >= kQuestions) return 0;
    const int number = arrayRandom_[size_t(position)];
    return number >= 1 && number <= kQuestions ? number : 0;
}

void QuizRunner::cekArray(int position) {
    if (int number = questionAt(position)) playFrom("soal" + std::to_string(number));
}

void QuizRunner::cekJawab(int position) {
    if (int number = questionAt(position))
        if (Clip* question = child<Clip>(questionName(table_, number))) question->playFrom("cek");
}

void QuizRunner::enableCheck() {
    if (Clip* b = btnPeriksa()) b->playFrom("periksaUp");
}

// The check/next button: one row per state. Press acts only in the enabled states, leave and
// release only in the pressed states (null: nothing, no sound), so a release whose press began
// elsewhere finds an enabled state and does nothing.
struct QuizRunner::PeriksaRow {
    const char* state;
    const char* onPress;
    const char* onLeave;
    void (QuizRunner::*onRelease)();
};

// A full round is periksaDis, periksaUp once an option is chosen, periksaDown, lanjutUp after the
// check, lanjutDown, then periksaDis for the next question. Leaving while pressed returns to the
// matching Up state, which cancels the click.
const QuizRunner::PeriksaRow QuizRunner::kPeriksa[] = {
    {"periksaDis", nullptr, nullptr, nullptr},
    {"periksaUp", "periksaDown", nullptr, nullptr},
    {"periksaDown", nullptr, "periksaUp", &QuizRunner::check},
    {"lanjutUp", "lanjutDown", nullptr, nullptr},
    {"lanjutDown", nullptr, "lanjutUp", &QuizRunner::next},
};

// The button's label is the only record of its state, so a label missing from the table makes all
// three handlers do nothing.
const QuizRunner::PeriksaRow* QuizRunner::periksaRow() const {
    Clip* b = btnPeriksa();
    if (!b) return nullptr;
    const std::string state = b->currentLabel();
    for (const PeriksaRow& row : kPeriksa)
        if (state == row.state) return &row;
    return nullptr;
}

void QuizRunner::periksaDown() {
    // A row is found only when the button exists, so it is used here without another null test.
    if (const PeriksaRow* row = periksaRow(); row && row->onPress) btnPeriksa()->playFrom(row->onPress);
}

void QuizRunner::periksaOut() {
    if (const PeriksaRow* row = periksaRow(); row && row->onLeave) btnPeriksa()->playFrom(row->onLeave);
}

void QuizRunner::periksaUp() {
    if (const PeriksaRow* row = periksaRow(); row && row->onRelease) (this->*row->onRelease)();
}

// soal_ stays put, so the marked question remains on view. Its check step removes the option
// handlers; a later choice would otherwise call enableCheck and turn lanjutUp back into periksaUp.
void QuizRunner::check() {
    cekJawab(soal_);
    if (Clip* b = btnPeriksa()) b->playFrom("lanjutUp");
    link().playClick();
}

// soal_ counts from 0 and the indicator from 1: going from 3 to 4 shows " 5 / 10". Going from 9 to
// 10 fails the test and plays the result section instead.
void QuizRunner::next() {
    soal_ += 1;
    if (soal_ < kQuestions) {
        cekArray(soal_);
        if (Clip* b = btnPeriksa()) b->playFrom("periksaDis");
        if (txtIndikator_) txtIndikator_->setText(indicator(soal_ + 1));
    } else {
        playFrom("selesai");
    }
    link().playClick();
}

void QuizRunner::resultSetUp() {
    if (TextField* t = child<TextField>("txtNilai")) t->setText(std::to_string(nilaiEvalAI_));
    if (Clip* b = child<Clip>("btnSelesai")) {
        b->on<&QuizRunner::selesaiDown>(EventType::Press, this);
        b->on<&QuizRunner::selesaiOut>(EventType::Leave, this);
        b->on<&QuizRunner::selesaiUp>(EventType::Release, this);
    }
    constexpr int32_t kPassMark = 70;
    // Both characters are placed and one is hidden. At 10 points an answer, seven right give 70
    // and hide charSad; six give 60 and hide charHappy.
    const char* hidden = nilaiEvalAI_ >= kPassMark ? "charSad" : "charHappy";
    if (DisplayObject* c = childByName(hidden)) c->setVisible(false);
}

void QuizRunner::selesaiDown() {
    if (Clip* b = child<Clip>("btnSelesai")) b->playFrom("down");
}

void QuizRunner::selesaiOut() {
    if (Clip* b = child<Clip>("btnSelesai")) b->playFrom("up");
}

void QuizRunner::selesaiUp() {
    if (Clip* b = child<Clip>("btnSelesai")) b->playFrom("up");
    // The main stage replaces this screen; the link outlives it.
    screen::StageLink& main = link();
    // From here on only the local reference is used, since calling link() again would go through
    // this screen.
    main.playFrom(table_.finishLabel);
    main.playClick();
}

// Numbers are handed out as doubles, and the order as a copy of the question numbers in running
// order; an unknown name gives nullopt.
std::optional<FieldValue> QuizRunner::field(const std::string& name) const {
    if (name == "soal") return FieldValue{double(soal_)};
    if (name == "nilaiEvalAI") return FieldValue{double(nilaiEvalAI_)};
    if (name == "arrayRandom") return FieldValue{std::vector<double>(arrayRandom_.begin(), arrayRandom_.end())};
    return std::nullopt;
}

}  // namespace jt::quiz
