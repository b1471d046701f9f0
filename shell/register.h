#pragma once

#include "library/registry.h"

namespace jt::shell {

/// Binds the classes of the application shell: main stage, settings window, home, menus, exit dialog.
void registerClasses(lib::Registry& registry);

}  // namespace jt::shell
