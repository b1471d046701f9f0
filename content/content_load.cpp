#include "content/content_load.h"

namespace jt::content {

void ContentLoad::start(std::function<void()> applied) {
    myXML_.reset();
    applied_ = std::move(applied);
    // A new reader: destroying the old one drops a completion it still had on its way.
    fileRead_ = std::make_unique<FileLoad>(owner_);
    fileRead_->load(kContentFile, [this](const std::string& text) { processXML(text); });
}

void ContentLoad::processXML(const std::string& text) {
    std::optional<ContentDocument> parsed = ContentDocument::parse(text);
    if (!parsed) return;
    myXML_ = std::move(parsed);
    if (applied_) applied_();
}

}  // namespace jt::content
