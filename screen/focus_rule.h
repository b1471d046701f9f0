#pragma once
// Which of the lesson's clips are buttons the keyboard's focus ring may land on.

#include "engine/display_object.h"

namespace jt::screen {

/// A button by the lesson's naming (classes "mcbtn…" and the answer options "mcrdo…") whose look is
/// not the dimmed one ("dis", "periksaDis"). Whether it can be reached and still reacts the focus ring
/// checks itself.
bool isFocusableButton(const DisplayObject& object);

}  // namespace jt::screen
