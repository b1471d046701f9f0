#pragma once
// The class registry: class name -> the C++ class that gives a symbol its behaviour.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"

namespace jt::lib {

class Registry {
public:
    using Factory = std::function<std::unique_ptr<Clip>()>;
    struct Entry {
        Factory make;
        std::vector<std::string> needs;  ///< instance names the class looks up in its symbol
    };

    /// Binds a class name to a C++ class; needs lists the instances its symbol must place.
    void add(const std::string& className, Factory make, std::vector<std::string> needs = {});
    /// Shorthand for a default-constructible class.
    template <class T>
    void add(const std::string& className, std::vector<std::string> needs = {}) {
        add(
            className, [] { return std::make_unique<T>(); }, std::move(needs));
    }
    const Entry* find(const std::string& className) const;

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace jt::lib
