#pragma once
// The usual looks of a button: a press plays it from "down", the pointer leaving plays it from "up".

#include "engine/clip.h"

namespace jt::shell {

/// Wires the two looks on a button; wiring a button again changes nothing.
void wireButtonLooks(Clip& button);

}  // namespace jt::shell
