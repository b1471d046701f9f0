#pragma once

#include "library/registry.h"

namespace jt::quiz {

/// Binds the two quiz screens and their twenty question clips.
void registerClasses(lib::Registry& registry);

}  // namespace jt::quiz
