/*
 * Keeps one entry per class name: a later add under the same name replaces the earlier entry,
 * needs included.
 */
#include "library/registry.h"

namespace jt::lib {

void Registry::add(const std::string& className, Factory make, std::vector<std::string> needs) {
    entries_[className] = Entry{std::move(make), std::move(needs)};
}

const Registry::Entry* Registry::find(const std::string& className) const {
    auto it = entries_.find(className);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace jt::lib
