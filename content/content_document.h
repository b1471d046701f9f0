#pragma once

// Reader of the lesson's content document ("data.xml") and of the other lesson documents
// written in the same shape: XML with a root element ROOT, texts in elements found by a path.
//
// Path notation: element names below ROOT joined by "/", a name followed by "(x)" standing for
// the element of that name whose attribute id is exactly x, for instance
// "AI/MATA/ORGAN(BMata)/PART(4)/KET(infoContent)". Lookup never depends on the order of siblings.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace jt::content {

class ContentDocument {
public:
    /// Parses a whole document text; nullopt unless it is well-formed XML whose root element is ROOT,
    /// where a bare "&" followed by white space counts as a literal "&".
    static std::optional<ContentDocument> parse(std::string_view text);

    /// The trimmed text of the element at `path` (inner line breaks kept), or "" when nothing matches.
    std::string text(std::string_view path) const;

    /// True when an element exists at `path`, whether or not it holds text.
    bool contains(std::string_view path) const;

    ContentDocument(ContentDocument&&) noexcept;
    ContentDocument& operator=(ContentDocument&&) noexcept;
    ~ContentDocument();

private:
    explicit ContentDocument(std::unique_ptr<pugi::xml_document> doc);
    std::unique_ptr<pugi::xml_document> doc_;
};

/// Rewrites every "&" that is followed by white space as "&amp;" outside comments, CDATA sections and
/// processing instructions; nullopt when some other "&" does not begin a predefined entity or a
/// character reference (such a text is not an acceptable document).
std::optional<std::string> escape_bare_ampersands(std::string_view text);

}  // namespace jt::content
