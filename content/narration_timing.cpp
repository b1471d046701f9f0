/*
 * Turns the text of a timing file into a sound length, text blocks and timed sentences, and finds
 * the sentence that belongs to a position. parse goes through the lines, splits each at tabs and
 * chooses by the first field; the helpers return nullopt for a malformed field, which ends the
 * parse with an error. The order of records matters: the length and the block a sentence names
 * must come before that sentence. The checks made here are what let sentenceAt and text use
 * starts, block numbers and byte ranges without testing them again.
 */
#include "content/narration_timing.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace jt::content {
namespace {

// Returns at least one field, even for an empty line, so f[0] exists in parse. Neighbouring tabs
// give an empty field between them. The views point into the caller's text.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    size_t from = 0;
    for (;;) {
        size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos) return out;
        from = tab + 1;
    }
}

std::optional<size_t> whole(std::string_view s) {
    size_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that is no digit, so "12x" is caught by p; "-1" and
    // a value too large for size_t are caught by ec.
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<double> number(std::string_view s) {
    // strtod, not from_chars: some standard libraries the program is built with lack the double form.
    std::string copy(s);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    // Text left over, as in "12ms", leaves end short of the copy's end; "inf", "nan" and an
    // overflowing value fail isfinite.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Tabs and line breaks separate fields and records, so a block's text can hold them only as \t and
// \n. A backslash at the end or before any other character refuses the whole field.
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

std::optional<std::vector<Rect>> boxes(std::string_view s) {
    std::vector<Rect> out;
    // "-" is a valid empty list, unlike nullopt, which means a malformed field.
    if (s == "-") return out;
    size_t from = 0;
    // The <= lets the empty piece after a trailing blank be looked at and refused; an empty field
    // fails in the same way.
    while (from <= s.size()) {
        size_t blank = s.find(' ', from);
        std::string_view box = s.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from);
        double v[4];
        size_t at = 0;
        for (int k = 0; k < 4; ++k) {
            // The fourth number takes the rest of the box, so in "1,2,3,4,5" it reads "4,5" and
            // fails.
            size_t comma = k < 3 ? box.find(',', at) : box.size();
            if (comma == std::string_view::npos) return std::nullopt;
            auto n = number(box.substr(at, comma - at));
            if (!n) return std::nullopt;
            v[k] = *n;
            at = comma + 1;
        }
        if (at != box.size() + 1 || v[2] < 0 || v[3] < 0) return std::nullopt;
        out.push_back({v[0], v[1], v[2], v[3]});
        if (blank == std::string_view::npos) break;
        from = blank + 1;
    }
    return out;
}

// True for the second and later bytes of a UTF-8 character, which have the form 10xxxxxx.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::variant<NarrationTiming, std::string> NarrationTiming::parse(std::string_view text) {
    NarrationTiming t;
    bool haveLength = false;
    size_t lineNo = 0, from = 0;
    while (from < text.size()) {
        size_t nl = text.find('\n', from);
        std::string_view line = text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        from = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        // Accepts files with CR LF line ends. Blank and comment lines are skipped but still
        // counted, so error messages give the real line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto bad = [&](const std::string& why) { return "line " + std::to_string(lineNo) + ": " + why; };
        std::vector<std::string_view> f = splitTabs(line);
        if (f[0] == "length") {
            auto v = f.size() == 2 ? number(f[1]) : std::nullopt;
            if (haveLength) return bad("a second length");
            if (!v || *v <= 0) return bad("the length is not a positive number of milliseconds");
            t.lengthMs_ = *v;
            haveLength = true;
        } else if (f[0] == "block") {
            if (f.size() != 7) return bad("a block has 7 fields");
            // An empty optional equals no number, so this also refuses a field that is not a whole
            // number.
            if (whole(f[1]) != t.blocks_.size()) return bad("blocks are numbered 0, 1, … in order");
            auto body = unescape(f[6]);
            if (!body) return bad("the block's text has a bad escape");
            t.blocks_.push_back({std::string(f[2]), std::move(*body)});
        } else if (f[0] == "sentence") {
            if (f.size() != 6) return bad("a sentence has 6 fields");
            if (!haveLength) return bad("a sentence before the length");
            auto start = number(f[1]);
            auto block = whole(f[2]), begin = whole(f[3]), end = whole(f[4]);
            auto rects = boxes(f[5]);
            if (!start || !block || !begin || !end || !rects) return bad("a sentence field is not a number");
            if (*start < 0 || *start >= t.lengthMs_) return bad("the sentence starts outside the sound");
            // Strictly rising starts are what sentenceAt relies on when it stops at the first
            // later one.
            if (!t.sentences_.empty() && *start <= t.sentences_.back().startMs)
                return bad("the sentence does not start after the one before");
            if (*block >= t.blocks_.size()) return bad("the sentence names a block that does not exist");
            const std::string& b = t.blocks_[*block].text;
            if (*begin > *end || *end > b.size()) return bad("the sentence points outside its block's text");
            // end is exclusive and may equal the size, so each index is tested before its byte is
            // read. In "é", bytes C3 A9, an offset of 1 is refused.
            if ((*begin < b.size() && continuation(b[*begin])) || (*end < b.size() && continuation(b[*end])))
                return bad("the sentence cuts a character of its block's text");
            t.sentences_.push_back({*start, *block, *begin, *end, std::move(*rects)});
        } else {
            return bad("unknown record '" + std::string(f[0]) + "'");
        }
    }
    if (!haveLength) return std::string("no length");
    if (t.sentences_.empty()) return std::string("no sentence");
    return t;
}

// A sentence lasts until the next one starts, pauses included. With starts 0, 1200 and 3000 and
// length 5000, position 1200 gives 1, 2999 gives 1, 4999 gives 2 and 5000 gives none.
std::optional<size_t> NarrationTiming::sentenceAt(double positionMs) const {
    if (sentences_.empty() || positionMs < sentences_.front().startMs || positionMs >= lengthMs_) return std::nullopt;
    size_t i = 0;
    while (i + 1 < sentences_.size() && sentences_[i + 1].startMs <= positionMs) ++i;
    return i;
}

// An index out of range throws std::out_of_range. The view points into this object's block, so it
// must not outlive it.
std::string_view NarrationTiming::text(size_t i) const {
    const TimedSentence& s = sentences_.at(i);
    return std::string_view(blocks_[s.block].text).substr(s.begin, s.end - s.begin);
}

std::string NarrationTiming::pathFor(const std::string& narrationFile) {
    const std::string mp3 = ".mp3";
    // The strict > leaves a bare ".mp3" whole, giving ".mp3.timing".
    if (narrationFile.size() > mp3.size() && narrationFile.ends_with(mp3))
        return narrationFile.substr(0, narrationFile.size() - mp3.size()) + ".timing";
    return narrationFile + ".timing";
}

}  // namespace jt::content
