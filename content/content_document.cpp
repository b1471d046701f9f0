/*
 * Turns XML text into a parsed document whose elements are then looked up by slash-separated
 * paths. Parsing first rewrites loose ampersands, then hands the result to pugixml and accepts it
 * only under a ROOT element. Each lookup splits its path into segments and walks the tree depth
 * first from that root, so paths leave ROOT itself out. Malformed input gives nullopt when
 * parsing, while a malformed path simply finds nothing.
 */
#include "content/content_document.h"

#include <pugixml.hpp>

#include <cstring>
#include <vector>

namespace jt::content {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Length of the reference that starts at text[i] (an "&"), or 0 when no well-formed reference
// starts there. Only the five predefined entities and character references count: the documents
// declare no entities of their own.
std::size_t reference_length(std::string_view text, std::size_t i) {
    const std::string_view rest = text.substr(i);
    // For "&#x41;" the digits start at index 3 and end at 5, where the ';' makes the length 6.
    // "&#;" has no digits and gives 0.
    if (rest.size() >= 2 && rest[1] == '#') {
        std::size_t j = 2;
        const bool hex = rest.size() > 2 && rest[2] == 'x';
        if (hex) ++j;
        const std::size_t first = j;
        while (j < rest.size() && (hex ? is_hex(rest[j]) : is_digit(rest[j]))) ++j;
        if (j == first || j >= rest.size() || rest[j] != ';') return 0;
        return j + 1;
    }
    for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        if (rest.starts_with(name)) return std::strlen(name);
    }
    return 0;
}

// Copies text[i..] up to and including `end` into out; returns the index after it, or text.size()
// when `end` never comes (the parser then rejects the unterminated construct).
std::size_t copy_through(std::string_view text, std::size_t i, std::string_view end, std::string& out) {
    const std::size_t found = text.find(end, i);
    const std::size_t stop = found == std::string_view::npos ? text.size() : found + end.size();
    out.append(text.substr(i, stop - i));
    return stop;
}

// One step of a path. Both views point into the caller's path string, so a segment must not
// outlive it.
struct Segment {
    std::string_view name;
    std::optional<std::string_view> id;
};

// Splits "A/B(x)/C" into segments; nullopt when a segment is empty or its parentheses are not
// of the form "name(id)".
std::optional<std::vector<Segment>> split_path(std::string_view path) {
    std::vector<Segment> segments;
    std::size_t start = 0;
    // The <= lets an empty path or a trailing slash yield one last empty part, which is refused.
    // After a normal last part, start is size + 1 and the loop ends.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty()) return std::nullopt;
        const std::size_t open = part.find('(');
        if (open == std::string_view::npos) {
            if (part.find(')') != std::string_view::npos) return std::nullopt;
            segments.push_back({part, std::nullopt});
        } else {
            if (open == 0 || part.back() != ')') return std::nullopt;
            // For "B(x)", open is 1 and the length is 4 - 1 - 2 = 1, giving "x". The checks above
            // ensure both parentheses are there, so the subtraction can't wrap.
            const std::string_view id = part.substr(open + 1, part.size() - open - 2);
            if (id.find_first_of("()") != std::string_view::npos) return std::nullopt;
            segments.push_back({part.substr(0, open), id});
        }
        start = slash + 1;
    }
    return segments;
}

// A segment without an id accepts an element of that name whatever its id; "B()" needs an id
// attribute that is present and empty.
bool matches(const pugi::xml_node& node, const Segment& segment) {
    if (node.type() != pugi::node_element || segment.name != node.name()) return false;
    if (!segment.id) return true;
    const pugi::xml_attribute id = node.attribute("id");
    return id && *segment.id == id.value();
}

// Depth-first search over every child that matches the next segment, so that neither the order
// of siblings nor a same-named sibling without the rest of the path can hide the element.
pugi::xml_node find(const pugi::xml_node& node, const std::vector<Segment>& segments, std::size_t depth) {
    if (depth == segments.size()) return node;
    for (const pugi::xml_node& child : node.children()) {
        if (!matches(child, segments[depth])) continue;
        if (pugi::xml_node hit = find(child, segments, depth + 1)) return hit;
    }
    return {};
}

// A malformed path returns the same null node as a path that matches nothing.
pugi::xml_node find(const pugi::xml_document& doc, std::string_view path) {
    const std::optional<std::vector<Segment>> segments = split_path(path);
    if (!segments) return {};
    return find(doc.document_element(), *segments, 0);
}

}  // namespace

// Comments, CDATA sections and processing instructions are copied unchanged, since an ampersand is
// literal there and an escaped one in CDATA would show up as "&amp;" in the text. Elsewhere "A &
// B" becomes "A &amp; B", a well-formed reference stays as it is, and anything else, such as
// "AT&T" or an ampersand at the very end, refuses the whole text.
std::optional<std::string> escape_bare_ampersands(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = copy_through(text, i, "-->", out);
        } else if (rest.starts_with("<![CDATA[")) {
            i = copy_through(text, i, "]]>", out);
        } else if (rest.starts_with("<?")) {
            i = copy_through(text, i, "?>", out);
        } else if (text[i] == '&') {
            if (i + 1 < text.size() && is_blank(text[i + 1])) {
                out.append("&amp;");
                ++i;
            } else if (const std::size_t n = reference_length(text, i)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                return std::nullopt;
            }
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

std::optional<ContentDocument> ContentDocument::parse(std::string_view text) {
    // Drops a UTF-8 byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::optional<std::string> escaped = escape_bare_ampersands(text);
    if (!escaped) return std::nullopt;
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer parses its own copy, so the escaped string may go when this function returns.
    const pugi::xml_parse_result result =
        doc->load_buffer(escaped->data(), escaped->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) return std::nullopt;
    if (std::strcmp(doc->document_element().name(), "ROOT") != 0) return std::nullopt;
    return ContentDocument(std::move(doc));
}

// Joins only the element's direct text and CDATA children, as a comment or child element can split
// the text into several nodes; text inside child elements is left out. A missing element and a
// blank one both give an empty string, and contains() tells them apart.
std::string ContentDocument::text(std::string_view path) const {
    if (!doc_) return {};
    const pugi::xml_node node = find(*doc_, path);
    if (!node) return {};
    std::string value;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) value += child.value();
    }
    const std::size_t first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const std::size_t last = value.find_last_not_of(" \t\r\n");
    return value.substr(first, last - first + 1);
}

bool ContentDocument::contains(std::string_view path) const { return doc_ && static_cast<bool>(find(*doc_, path)); }

ContentDocument::ContentDocument(std::unique_ptr<pugi::xml_document> doc) : doc_(std::move(doc)) {}
// A moved-from document has a null doc_, which text() and contains() check for before searching.
ContentDocument::ContentDocument(ContentDocument&&) noexcept = default;
ContentDocument& ContentDocument::operator=(ContentDocument&&) noexcept = default;
ContentDocument::~ContentDocument() = default;

}  // namespace jt::content
