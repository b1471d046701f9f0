#pragma once

#include "library/registry.h"

namespace jt::pages {

/// Binds the classes of the nine pages, one per row of the page table.
void registerClasses(lib::Registry& registry);

}  // namespace jt::pages
