// Feeds arbitrary bytes to the content document reader as a whole document, then looks texts up by the
// paths the lesson uses and by a path taken from the input itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/content_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)jt::content::escape_bare_ampersands(text);
    auto doc = jt::content::ContentDocument::parse(text);
    if (!doc) return 0;
    static const char* const kPaths[] = {
        "AI/MATA/ORGAN(BMata)/PART(4)/KET(infoContent)",
        "AI/MATA/ORGAN(BMata)/JUDUL",
        "PD/JANTUNG",
        "",
        "/",
        "A(",
        "A()/B",
        "A(x)(y)",
    };
    for (const char* p : kPaths) {
        (void)doc->text(p);
        (void)doc->contains(p);
    }
    std::string_view own = text.substr(0, std::min<size_t>(text.size(), 80));
    own = own.substr(0, own.find('\n'));
    (void)doc->text(own);
    (void)doc->contains(own);
    return 0;
}
