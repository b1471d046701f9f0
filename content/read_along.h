#pragma once
// Read-along: follows the narration a screen has started on the narrator channel, finds the sentence
// being spoken from the narration's timing (content/narration_timing.h) and the sound's position as
// the audio device reports it (AudioDevice::position), and lights that sentence on the screen's card: a soft marker behind
// the sentence's lines, the words drawn again above it. The card itself is never moved or resized:
// the marker is a layer of the card's own, inside the text field's box.
//
// Nothing is lit while the narrator switch is off, once the narration has ended or been stopped, or
// once another playback holds the narrator channel. A timing that is missing or refused lights
// nothing for its narration (one trace line names the file), and a sentence is lit only in a text
// field of the card whose text is exactly the text the timing was made for.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/narration_timing.h"
#include "engine/clip.h"
#include "engine/files.h"
#include "engine/graphics.h"
#include "engine/sound.h"
#include "engine/weak_ref.h"

namespace jt::content {

/// What a read-along asks of the narrator channel, each loop turn.
struct NarratorView {
    std::function<PlaybackId()> playback;  ///< the playback the narrator channel holds now (0: none)
    std::function<bool()> on;              ///< the narrator switch is on
};

/// The marker's colour (RGBA): the sun of the palette, lightened for a reading ground.
inline constexpr uint32_t kReadAlongMarker = 0xFFE39Aff;

class ReadAlong {
public:
    /// owner: the screen; once it is removed nothing of this read-along is read, stepped or called.
    ReadAlong(DisplayObject& owner, NarratorView narrator);
    ~ReadAlong();
    ReadAlong(const ReadAlong&) = delete;
    ReadAlong& operator=(const ReadAlong&) = delete;

    /// The card whose text fields show the narration's texts; null lights nothing (follow only).
    void setCard(Clip* card);
    /// Follows the playback the narrator channel holds now, a narration of this file
    /// ("mp3/NAME.mp3"); its timing is read once per file.
    void follow(const std::string& narrationFile);
    /// The speaking sign: shown (its frames 2 to 4, stepped with the sound) while the narration is
    /// heard, on its frame 1 (nothing) otherwise. Null: none.
    void setSign(Clip* sign);
    /// Makes the speaking sign (class mcSpeakingSign) on the owner at `at`, above the owner's other
    /// children and passing the pointer through; once: later calls keep the first sign.
    void placeSign(Point at);
    /// Makes the speaker button (class mcbtnSpeaker, "up" and "down") on the owner at `at`, above the
    /// owner's other children (place it before the sign that stands on it), and returns it for the
    /// screen to wire; once. While `coveredBy` is shown
    /// (a catcher that takes every press on the screen) the button is hidden, so it never stands above
    /// it. Null when the library has no such symbol.
    Clip* placeSpeaker(Point at, const DisplayObject* coveredBy = nullptr);
    /// Told whenever the sentence being spoken changes: its text, or none.
    void onSentence(std::function<void(std::optional<std::string_view>)> told) { told_ = std::move(told); }

    /// The sentence being spoken now, or none (also when the card does not show it).
    std::optional<std::string> spoken() const;
    /// How many lines the sentence being spoken takes in its text field (its timing's boxes); 0 when
    /// none is spoken or the timing does not say.
    size_t spokenLines() const;
    /// The sentence lit on the card now, or none.
    std::optional<std::string> lit() const { return lit_; }
    /// The narration is being heard: it plays, the narrator is on, it has not reached its end.
    bool speaking() const { return speaking_; }

private:
    class Stepper;
    class Cover;
    struct Timing {
        std::unique_ptr<FileLoad> load;
        std::optional<NarrationTiming> timing;  // none until read, or when refused
    };

    void step();
    double nextChange(double positionMs) const;
    void show(std::optional<size_t> sentence);
    void sign(double positionMs);
    void light(const NarrationTiming& t, size_t sentence);
    void unlight();
    TextField* fieldShowing(const std::string& text) const;
    const NarrationTiming* timingOf(const std::string& file) const;

    DisplayObject& owner_;
    NarratorView narrator_;
    std::unique_ptr<Stepper> stepper_;
    std::map<std::string, Timing> timings_;
    Clip* card_ = nullptr;
    std::function<void(std::optional<std::string_view>)> told_;

    // the narration followed
    std::string file_;
    PlaybackId playback_ = 0;
    bool heard_ = false;  // the device has reported a position of the playback
    std::optional<size_t> sentence_;
    bool speaking_ = false;
    double due_ = 0;  // ms after the last step at which what is shown changes next
    WeakRef<Clip> sign_;
    WeakRef<Clip> speaker_;
    std::unique_ptr<Cover> cover_;

    // what is lit: the layer on the card, the field it repeats, that field's text when lit
    WeakRef<DisplayObject> layer_;
    std::vector<std::pair<Fill*, TextField*>> items_;  // a marker and the words above it, per line
    WeakRef<TextField> litField_;
    std::string litText_;
    std::optional<std::string> lit_;
};

}  // namespace jt::content
