/*
 * Parses a text by recursive descent with one cursor, at_, that moves forward only. value() picks
 * a branch by the first character that is not blank and calls itself for list items and object
 * members, while more() and next() deal with brackets and commas. The result is a tree of
 * JsonValue that owns its strings, so it outlives the parsed text. Looking up something absent
 * gives a shared null value, so a test can chain lookups without checking each step.
 */
#pragma once
// A small strict JSON reader for tests that read back what the program writes: objects keep their
// order, numbers are doubles, and a text is kept as its UTF-8 bytes. Anything that is not JSON throws
// std::runtime_error with the offset where reading stopped.

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace jt::test {

// type tells which of the other fields holds the value; the rest keep their defaults.
struct JsonValue {
    enum class Type { Null, Bool, Number, Text, List, Object };
    Type type = Type::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // A vector and not a map, which keeps the order of the text. A repeated key is stored twice:
    // operator[] finds the first one, while size() counts both.
    std::vector<std::pair<std::string, JsonValue>> members;

    bool isNull() const { return type == Type::Null; }
    // Tells a member that is null from one that is absent; operator[] followed by isNull() cannot.
    bool has(const std::string& key) const {
        for (const auto& [k, v] : members)
            if (k == key) return true;
        return false;
    }
    /// The member of an object, or null when it has none of that name (or is no object).
    const JsonValue& operator[](const std::string& key) const {
        for (const auto& [k, v] : members)
            if (k == key) return v;
        return none();
    }
    /// An item of a list, or null past its end.
    const JsonValue& operator[](size_t i) const { return i < items.size() ? items[i] : none(); }
    // Counts items or members. For a text, number, flag or null it is 0, not the text's length.
    size_t size() const { return type == Type::List ? items.size() : members.size(); }

private:
    static const JsonValue& none() {
        // Static because the lookups return a reference, which must stay valid after the call.
        static const JsonValue n;
        return n;
    }
};

class JsonReader {
public:
    static JsonValue parse(const std::string& text) {
        JsonReader r(text);
        JsonValue v = r.value();
        r.blanks();
        // Blanks may follow the value, but nothing else: "1 2" fails here at offset 2.
        if (r.at_ != text.size()) r.fail("text after the document");
        return v;
    }

private:
    explicit JsonReader(const std::string& text) : s_(text) {}

    // Being noreturn, it lets callers such as peek() go on without handling a failed case.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("JSON at offset " + std::to_string(at_) + ": " + what);
    }
    void blanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
    }
    // Skips blanks but does not consume the character it returns. The end of the text throws, so
    // callers need no end check of their own.
    char peek() {
        blanks();
        if (at_ >= s_.size()) fail("unexpected end");
        return s_[at_];
    }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++at_;
    }
    /// False, past the closing bracket, for an empty list or object.
    bool more(char close) {
        if (peek() != close) return true;
        ++at_;
        return false;
    }
    /// After an item: true past a comma, false past the closing bracket.
    bool next(char close) {
        const char c = peek();
        // Steps past the character before judging it, so an error here reports the offset after
        // it: "[1 2]" fails at offset 4.
        ++at_;
        if (c == ',') return true;
        if (c != close) fail(std::string("expected ',' or '") + close + "'");
        return false;
    }
    // Leaves the cursor in place on a mismatch, so that value() can try the next word from the
    // same spot.
    bool word(const char* w) {
        const std::string ws(w);
        if (s_.compare(at_, ws.size(), ws) != 0) return false;
        at_ += ws.size();
        return true;
    }

    JsonValue value() {
        // Starts out as Null with flag false, so the null branch has nothing to set and the false
        // branch sets just the type.
        JsonValue v;
        const char c = peek();
        if (c == '{') {
            v.type = JsonValue::Type::Object;
            ++at_;
            if (more('}')) {
                do {
                    // Also rejects a trailing comma: after "," in {"a":1,} the next character is
                    // "}" and not a quote.
                    if (peek() != '"') fail("expected a key");
                    std::string key = string();
                    expect(':');
                    v.members.emplace_back(std::move(key), value());
                } while (next('}'));
            }
        } else if (c == '[') {
            v.type = JsonValue::Type::List;
            ++at_;
            if (more(']')) {
                do v.items.push_back(value());
                while (next(']'));
            }
        } else if (c == '"') {
            v.type = JsonValue::Type::Text;
            v.text = string();
        } else if (word("null")) {
        } else if (word("true")) {
            v.type = JsonValue::Type::Bool;
            v.flag = true;
        } else if (word("false")) {
            v.type = JsonValue::Type::Bool;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.type = JsonValue::Type::Number;
            // c_str() ends in a null character, so strtod cannot run past the text. A lone "-"
            // converts nothing, leaves end at begin and fails.
            const char* begin = s_.c_str() + at_;
            char* end = nullptr;
            v.number = std::strtod(begin, &end);
            if (end == begin) fail("bad number");
            at_ += size_t(end - begin);
        } else {
            fail("unexpected character");
        }
        return v;
    }

    std::string string() {
        expect('"');
        std::string out;
        while (true) {
            // Reads the bytes directly and not through peek(), because blanks inside a text belong
            // to it.
            if (at_ >= s_.size()) fail("unterminated text");
            // Unsigned, since UTF-8 bytes from 0x80 up could be negative as plain char and would
            // then fail the control character check.
            const unsigned char c = static_cast<unsigned char>(s_[at_++]);
            if (c == '"') return out;
            if (c < 0x20) fail("control character in a text");
            if (c != '\\') {
                out += char(c);
                continue;
            }
            if (at_ >= s_.size()) fail("unterminated escape");
            switch (s_[at_++]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    if (at_ + 4 > s_.size()) fail("short \\u escape");
                    const unsigned long u = std::strtoul(s_.substr(at_, 4).c_str(), nullptr, 16);
                    at_ += 4;
                    if (u < 0x80) {
                        out += char(u);
                    } else if (u < 0x800) {
                        out += char(0xC0 | (u >> 6));
                        out += char(0x80 | (u & 0x3F));
                    } else {
                        out += char(0xE0 | (u >> 12));
                        out += char(0x80 | ((u >> 6) & 0x3F));
                        out += char(0x80 | (u & 0x3F));
                    }
                    break;
                }
                default: fail("bad escape");
            }
        }
    }

    // Borrowed, not copied: the caller's text must live until parse() returns.
    const std::string& s_;
    size_t at_ = 0;
};

}  // namespace jt::test
