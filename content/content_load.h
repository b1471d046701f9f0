#pragma once
// The reading of the content document by one screen: each start creates a new read of "data.xml"
// (the screen's LoaderXML) through the engine's file interface; its completion, at a later loop turn,
// parses the text into the screen's own tree (myXML) and then runs the screen's step that applies it.
//
// A missing or unreadable file gives no completion; a text the reader rejects leaves myXML null and
// applies nothing; a screen that has been removed gets no completion. Nothing of this is reported.
// The document reader never loads or expands a document type definition or an external entity.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/content_document.h"
#include "engine/files.h"

namespace jt::content {

inline constexpr const char* kContentFile = "data.xml";

class ContentLoad {
public:
    /// owner: the screen whose removal cancels the completion.
    explicit ContentLoad(DisplayObject& owner) : owner_(owner) {}

    /// Starts a fresh read (myXML back to null; an earlier read still on its way is dropped).
    /// applied runs once the document has been parsed and stored, never inside this call.
    void start(std::function<void()> applied);

    /// The parsed document (myXML), or null until a completion has been parsed and accepted.
    const ContentDocument* myXML() const { return myXML_ ? &*myXML_ : nullptr; }

private:
    /// The completion: parses the whole text; only an accepted document is stored and applied.
    void processXML(const std::string& text);

    DisplayObject& owner_;
    std::unique_ptr<FileLoad> fileRead_;
    std::optional<ContentDocument> myXML_;
    std::function<void()> applied_;
};

}  // namespace jt::content
