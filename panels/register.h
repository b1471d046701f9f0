#pragma once

#include "library/registry.h"

namespace jt::panels {

/// Binds the eight organ explorer panels and their part lists.
void registerClasses(lib::Registry& registry);

}  // namespace jt::panels
