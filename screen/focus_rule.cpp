/*
 * Accepts a clip by class-name prefix and then by current label, so the answer can change whenever
 * the clip plays another look.
 */
#include "screen/focus_rule.h"

#include "engine/clip.h"

namespace jt::screen {

bool isFocusableButton(const DisplayObject& object) {
    auto* clip = dynamic_cast<const Clip*>(&object);
    if (!clip) return false;
    const std::string& cls = clip->className();
    if (cls.rfind("mcbtn", 0) != 0 && cls.rfind("mcrdo", 0) != 0) return false;
    const std::string look = clip->currentLabel();
    return look != "dis" && look != "periksaDis";
}

}  // namespace jt::screen
