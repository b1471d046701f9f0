#pragma once
// The timing of a narration: where each sentence starts in the sound and where it stands in the texts
// the screen shows, read from the narration's "mp3/NAME.timing" (format: tools/narration/TIMING.md).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/geometry.h"

namespace jt::content {

/// One text a narration reads, exactly as the screen shows it.
struct TimedBlock {
    std::string kind;  ///< "title", "heading", "text", "line", "question" or "option"
    std::string text;
};

/// One spoken sentence.
struct TimedSentence {
    double startMs = 0;
    size_t block = 0;           ///< index into blocks
    size_t begin = 0, end = 0;  ///< byte range in the block's text
    std::vector<Rect> boxes;    ///< what it covers in the block's text field, one box per line
};

class NarrationTiming {
public:
    /// Reads a timing file's text; a record that breaks the format is an error naming its line.
    static std::variant<NarrationTiming, std::string> parse(std::string_view text);

    double lengthMs() const { return lengthMs_; }
    const std::vector<TimedBlock>& blocks() const { return blocks_; }
    const std::vector<TimedSentence>& sentences() const { return sentences_; }
    /// The sentence being spoken at a position of the sound: the last one started, none before the
    /// first start or from the length on.
    std::optional<size_t> sentenceAt(double positionMs) const;
    /// The text of sentence i as shown.
    std::string_view text(size_t i) const;

    /// "mp3/NAME.timing" for "mp3/NAME.mp3" (any other name: the name followed by ".timing").
    static std::string pathFor(const std::string& narrationFile);

private:
    double lengthMs_ = 0;
    std::vector<TimedBlock> blocks_;
    std::vector<TimedSentence> sentences_;
};

}  // namespace jt::content
