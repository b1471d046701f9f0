/*
 * Follows a playing narration and marks the sentence being spoken on the card's text, while a sign
 * shows that someone speaks. follow() notes the file and playback, requests the file's timing if
 * it has not done so before and sets the Stepper running. Each step() asks the audio for its
 * position, looks up the sentence and passes it to show(), which lights it and tells the listener
 * of a change. The timing arrives later than follow() returns, so every use goes through timingOf
 * and copes with null. The marker layer is kept from one sentence to the next and only hidden in
 * between.
 */
#include "content/read_along.h"

#include <algorithm>
#include <cmath>

#include "engine/stage.h"
#include "engine/stepped.h"

namespace jt::content {
namespace {

// The marker reaches a little past the sentence's first and last letters.
constexpr double kMarkerPad = 6;
constexpr const char* kSpeakingSign = "mcSpeakingSign";
constexpr const char* kSpeaker = "mcbtnSpeaker";
// The sign's waves step on every this many ms of the sound.
constexpr double kSignStepMs = 250;
// Drawn over the text, the marker lets it show through until the repeated words are drawn above.
constexpr double kMarkerAlpha = 0.75;

// Decides whether words already made can repeat another field. The text itself is left out, since
// light() sets it anyway.
bool sameLook(const TextField& a, const TextField& b) {
    const TextStyle &x = a.style(), &y = b.style();
    return x.font == y.font && x.size == y.size && x.color == y.color && x.align == y.align && x.wrap == y.wrap &&
           a.boxWidth() == b.boxWidth() && a.boxHeight() == b.boxHeight();
}

}  // namespace

// Runs step() while a narration is followed. dueInMs hands on the wait that the latest step worked
// out.
class ReadAlong::Stepper final : public Stepped {
public:
    Stepper(DisplayObject& owner, ReadAlong& r) : Stepped(owner), r_(r) {}
    void step(double) override {
        if (!ownerGone()) r_.step();
    }
    double dueInMs() const override { return r_.due_; }
    void run(bool on) { setActive(on); }

private:
    ReadAlong& r_;
};

/// Keeps the speaker hidden while the object that covers the screen is shown.
class ReadAlong::Cover final : public Stepped {
public:
    Cover(DisplayObject& owner, Clip& speaker, const DisplayObject& by) : Stepped(owner), speaker_(&speaker), by_(&by) {
        setActive(true);
        // Applied at once, so that the speaker does not show over an already visible cover until
        // the first step.
        step(0);
    }
    void step(double) override {
        Clip* s = speaker_.get();
        const DisplayObject* by = by_.get();
        // Equal visibility is the wrong state, both shown or both hidden; only then is the speaker
        // switched. Either object may go first, hence the weak references.
        if (!ownerGone() && s && by && s->visible() == by->visible()) s->setVisible(!by->visible());
    }
    bool followsOnly() const override { return true; }

private:
    WeakRef<Clip> speaker_;
    WeakRef<const DisplayObject> by_;
};

ReadAlong::ReadAlong(DisplayObject& owner, NarratorView narrator)
    : owner_(owner), narrator_(std::move(narrator)), stepper_(std::make_unique<Stepper>(owner, *this)) {}

// Defaulted here, where Stepper and Cover are complete types, as deleting them requires.
ReadAlong::~ReadAlong() = default;

void ReadAlong::setCard(Clip* card) {
    if (card == card_) return;
    // The markers belong to the old card's layer, so they are hidden before the pointers are
    // dropped. sentence_ is kept: with lit_ empty, the next step lights it on the new card.
    unlight();
    card_ = card;
    layer_.reset();
    items_.clear();
}

void ReadAlong::setSign(Clip* sign) {
    sign_ = sign;
    this->sign(-1);
}

void ReadAlong::placeSign(Point at) {
    Stage* stage = owner_.stage();
    if (sign_ || !stage) return;
    std::unique_ptr<Clip> sign = stage->make(kSpeakingSign);
    if (!sign) return;
    // The sign must not catch presses meant for what lies beneath it.
    sign->setPointerTarget(false);
    sign->setX(at.x);
    sign->setY(at.y);
    setSign(static_cast<Clip*>(owner_.addChild(std::move(sign))));
}

// A second call returns the speaker already placed and ignores its arguments. Without a stage
// nothing is made.
Clip* ReadAlong::placeSpeaker(Point at, const DisplayObject* coveredBy) {
    Stage* stage = owner_.stage();
    if (speaker_ || !stage) return speaker_.get();
    std::unique_ptr<Clip> speaker = stage->make(kSpeaker);
    if (!speaker) return nullptr;
    speaker->setX(at.x);
    speaker->setY(at.y);
    speaker->stopAt(1);
    speaker_ = static_cast<Clip*>(owner_.addChild(std::move(speaker)));
    if (speaker_ && coveredBy) cover_ = std::make_unique<Cover>(owner_, *speaker_.get(), *coveredBy);
    return speaker_.get();
}

void ReadAlong::sign(double positionMs) {
    const NarrationTiming* t = timingOf(file_);
    // While the timing is unknown there is no length to compare with, so any position from 0 on
    // counts as speaking.
    speaking_ = positionMs >= 0 && (!t || positionMs < t->lengthMs());
    // Frame 1 is the sign at rest; 2, 3 and 4 take turns: 0 ms gives 2, 250 gives 3, 500 gives 4
    // and 750 gives 2 again.
    const int frame = speaking_ ? 2 + int(positionMs / kSignStepMs) % 3 : 1;
    if (Clip* s = sign_.get(); s && s->currentFrame() != frame) s->stopAt(frame);
}

void ReadAlong::follow(const std::string& narrationFile) {
    file_ = narrationFile;
    playback_ = narrator_.playback ? narrator_.playback() : 0;
    heard_ = false;
    // The entry is made before the read, so a file that is missing or rejected is not requested
    // again by a later follow().
    if (!timings_.contains(file_)) {
        Timing& t = timings_[file_];
        t.load = std::make_unique<FileLoad>(owner_);
        const std::string path = NarrationTiming::pathFor(file_);
        t.load->load(
            path,
            [this, file = file_, path](const std::string& text) {
                auto parsed = NarrationTiming::parse(text);
                if (auto* ok = std::get_if<NarrationTiming>(&parsed)) timings_[file].timing = std::move(*ok);
                else if (Stage* s = owner_.stage())
                    s->trace("read-along: " + path + ": " + std::get<std::string>(parsed));
            },
            [this, path] {
                if (Stage* s = owner_.stage()) s->trace("read-along: cannot read " + path);
            });
    }
    // Clears the previous narration's sentence and tells the listener before the new one is
    // followed.
    show(std::nullopt);
    sign(-1);
    stepper_->run(playback_ != 0);
}

const NarrationTiming* ReadAlong::timingOf(const std::string& file) const {
    auto it = timings_.find(file);
    return it != timings_.end() && it->second.timing ? &*it->second.timing : nullptr;
}

std::optional<std::string> ReadAlong::spoken() const {
    const NarrationTiming* t = timingOf(file_);
    if (!sentence_ || !t) return std::nullopt;
    return std::string(t->text(*sentence_));
}

size_t ReadAlong::spokenLines() const {
    const NarrationTiming* t = timingOf(file_);
    return sentence_ && t ? t->sentences()[*sentence_].boxes.size() : 0;
}

// What is shown changes only where the sign's waves step, a sentence starts or the narration ends.
double ReadAlong::nextChange(double positionMs) const {
    // The + 1 makes the next wave step strictly later: exactly at 500 the wait is 250, not 0. At
    // 600 the next wave is 750, but a sentence starting at 700 shortens the wait to 100.
    double next = (std::floor(positionMs / kSignStepMs) + 1) * kSignStepMs;
    if (const NarrationTiming* t = timingOf(file_)) {
        if (positionMs < t->lengthMs()) next = std::min(next, t->lengthMs());
        for (const TimedSentence& s : t->sentences())
            if (s.startMs > positionMs) {
                // Starts rise, so the first later one is the nearest.
                next = std::min(next, s.startMs);
                break;
            }
    }
    return next - positionMs;
}

void ReadAlong::step() {
    // Until the sound is heard, its start is looked for a few times a second (its decoding wakes the
    // host too); unheard and switched off, nothing shows.
    due_ = kSignStepMs;
    if (playback_ == 0) return;
    std::optional<size_t> now;
    Stage* stage = owner_.stage();
    // -1 before the sound has been decoded, and again once it has ended or been stopped.
    double at = stage ? stage->audio().position(playback_) : -1;
    double heardAt = -1;
    // Sticky, because -1 has two meanings: before the first valid position it means keep waiting,
    // afterwards it means the sound is over.
    heard_ = heard_ || at >= 0;
    if (!narrator_.playback || narrator_.playback() != playback_ || (heard_ && at < 0)) {
        // Another narration holds the channel, or this one is over: nothing more to follow.
        playback_ = 0;
        stepper_->run(false);
    } else if (at >= 0 && (!narrator_.on || narrator_.on())) {
        // When narrator_.on says no, this branch is skipped but the stepper goes on, so switching
        // it on again in mid-narration picks up the current sentence. An absent on counts as yes.
        if (const NarrationTiming* t = timingOf(file_)) now = t->sentenceAt(at);
        heardAt = at;
        due_ = nextChange(at);
    }
    sign(heardAt);
    if (now != sentence_) {
        show(now);
        return;
    }
    // The card's text may change under a lit sentence, or only now show the sentence spoken.
    bool stale = lit_ && (!litField_ || litField_->text() != litText_);
    // A sentence whose text is not on the card leaves lit_ empty and is tried again at each step.
    if (stale || (sentence_ && !lit_)) show(sentence_);
}

void ReadAlong::show(std::optional<size_t> sentence) {
    bool changed = sentence != sentence_;
    sentence_ = sentence;
    unlight();
    if (sentence_)
        if (const NarrationTiming* t = timingOf(file_)) light(*t, *sentence_);
    // Lighting the same sentence again is not reported. The view passed to told_ points into the
    // local s, so it is valid only during the call.
    if (changed && told_) {
        std::optional<std::string> s = spoken();
        told_(s ? std::optional<std::string_view>(*s) : std::nullopt);
    }
}

TextField* ReadAlong::fieldShowing(const std::string& text) const {
    if (!card_ || card_->destroyed()) return nullptr;
    std::vector<const DisplayObject*> todo{card_};
    while (!todo.empty()) {
        const DisplayObject* o = todo.back();
        todo.pop_back();
        for (size_t i = 0; i < o->childCount(); ++i) {
            DisplayObject* c = o->childAt(i);
            // The layer's words repeat the field's whole text, so without this skip the search
            // could return one of our own copies.
            if (c == layer_.get()) continue;
            if (auto* f = dynamic_cast<TextField*>(c); f && f->text() == text) return f;
            todo.push_back(c);
        }
    }
    return nullptr;
}

void ReadAlong::light(const NarrationTiming& t, size_t sentence) {
    const TimedSentence& s = t.sentences()[sentence];
    TextField* field = fieldShowing(t.blocks()[s.block].text);
    // Nothing is recorded as lit here, so step() will try again.
    if (!field || s.boxes.empty()) return;
    if (!layer_) {
        // The old pointers went with the old layer; keeping them would leave them dangling.
        items_.clear();
        layer_ = card_->addChild(std::make_unique<DisplayObject>());
        if (!layer_) return;
    }
    // The field's place in the card, wherever in the card it stands.
    Point origin = card_->stageToLocal(field->localToStage(Point{0, 0}));
    for (size_t k = 0; k < s.boxes.size(); ++k) {
        // One pair serves one line of the sentence. Pairs are added when a sentence has more lines
        // than any before on this layer; spare ones stay hidden by unlight().
        if (k == items_.size()) {
            auto* marker = static_cast<Fill*>(layer_->addChild(std::make_unique<Fill>(kReadAlongMarker, 1, 1)));
            auto* words = static_cast<TextField*>(
                layer_->addChild(std::make_unique<TextField>(field->style(), field->boxWidth(), field->boxHeight())));
            marker->setAlpha(kMarkerAlpha);
            items_.push_back({marker, words});
        }
        const Rect& b = s.boxes[k];
        // Bound by reference, so that words replaced below are also replaced in items_.
        auto& [marker, words] = items_[k];
        if (!sameLook(*words, *field)) {
            // a field of another look (a heading after a paragraph): words of its own look
            layer_->removeChild(words);
            words = static_cast<TextField*>(
                layer_->addChild(std::make_unique<TextField>(field->style(), field->boxWidth(), field->boxHeight())));
        }
        // The marker is a 1 by 1 fill, so its scale is its size. With origin x 10 and a box at x
        // 40 that is 200 wide, it stands at 44 and is 212 wide.
        marker->setX(origin.x + b.x - kMarkerPad);
        marker->setY(origin.y + b.y);
        marker->setScaleX(b.w + 2 * kMarkerPad);
        marker->setScaleY(b.h);
        marker->setVisible(true);
        if (words->text() != field->text()) words->setText(field->text());
        words->setX(origin.x);
        words->setY(origin.y);
        words->setScaleX(field->scaleX());
        words->setScaleY(field->scaleY());
        // The copy holds the field's whole text at the field's own place, so its letters fall on
        // the originals; the mask leaves only this line's part visible.
        words->setMask(Rect{b.x - kMarkerPad, b.y, b.w + 2 * kMarkerPad, b.h});
        words->setVisible(true);
    }
    // step() compares these with the field to notice that its text has changed or that it is gone.
    litField_ = field;
    litText_ = field->text();
    lit_ = std::string(t.text(sentence));
}

void ReadAlong::unlight() {
    // Must come before the loop, which would otherwise follow pointers to destroyed children.
    if (!layer_) items_.clear();  // gone with its card
    for (auto [marker, words] : items_) {
        marker->setVisible(false);
        words->setVisible(false);
    }
    litField_.reset();
    litText_.clear();
    lit_.reset();
}

}  // namespace jt::content
