#pragma once
// Registers a screen class with the artwork library's class registry, with the instance names it needs.

#include <memory>
#include <string>
#include <utility>

#include "library/registry.h"
#include "screen/screen.h"

namespace jt::screen {

/// Binds className to a screen made as T(args...); the needed instances are T's needs().
template <class T, class... Args>
void addScreen(lib::Registry& r, const std::string& className, Args... args) {
    std::vector<std::string> needs = T(args...).needs();
    r.add(
        className, [args...] { return std::make_unique<T>(args...); }, std::move(needs));
}

}  // namespace jt::screen
