#pragma once

#include "library/registry.h"

namespace jt::nav {

/// Binds the classes of the two side drawers and their contents.
void registerClasses(lib::Registry& registry);

}  // namespace jt::nav
