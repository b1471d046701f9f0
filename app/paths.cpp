/*
 * Resolves a dotted path by walking down from the main stage, each segment being searched from the
 * object the one before it reached. The first segment that finds nothing ends the walk with null
 * and a message.
 */
#include "app/paths.h"

#include <functional>
#include <sstream>

namespace jt::app {
namespace {

DisplayObject* firstDescendant(DisplayObject& from, const std::function<bool(DisplayObject&)>& match) {
    for (size_t i = 0; i < from.childCount(); ++i) {
        DisplayObject* c = from.childAt(i);
        if (match(*c)) return c;
        if (DisplayObject* d = firstDescendant(*c, match)) return d;
    }
    return nullptr;
}

}  // namespace

DisplayObject* resolvePath(DisplayObject& mainStage, const std::string& path, std::string& error) {
    if (path == "stage") return &mainStage;
    DisplayObject* at = &mainStage;
    std::stringstream ss(path);
    std::string seg, walked;
    while (std::getline(ss, seg, '.')) {
        if (seg.empty()) {
            error = "empty segment in path '" + path + "'";
            return nullptr;
        }
        DisplayObject* next = nullptr;
        if (seg == "stage" && walked.empty()) {
            next = &mainStage;
        } else if (seg[0] == '@') {
            std::string cls = seg.substr(1);
            next = firstDescendant(*at, [&](DisplayObject& o) { return o.className() == cls; });
        } else {
            // A direct child wins over a deeper descendant of the same name; the deep search lets
            // a path leave out the levels in between.
            next = at->childByName(seg);
            if (!next) next = firstDescendant(*at, [&](DisplayObject& o) { return o.name() == seg; });
        }
        if (!next) {
            error = "path not found: '" + seg + "'" + (walked.empty() ? "" : " in '" + walked + "'");
            return nullptr;
        }
        walked += (walked.empty() ? "" : ".") + seg;
        at = next;
    }
    // An empty path yields no segments, so the loop does not run and the main stage itself is
    // returned.
    return at;
}

}  // namespace jt::app
