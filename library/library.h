#pragma once
// The artwork library: reads assets/library/*.xml (format in FORMAT.md) into symbol definitions and
// makes clips of them, with the registry's classes where a class has code.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/clip.h"
#include "engine/timeline.h"
#include "library/registry.h"

namespace jt::lib {

/// What is wrong with the library, and where.
struct Fault {
    std::string file;      ///< relative to the assets folder
    int line = 0;          ///< 1-based; 0 when the fault has no line
    std::string symbol;    ///< "" when not inside a symbol
    std::string instance;  ///< "" when not about one placement
    std::string what;
    /// "FILE:LINE: symbol 'S', instance 'I': WHAT" (the parts that are known), on one line: control
    /// characters are written as \n, \t or \xNN.
    std::string message() const;
};

struct LibraryReader;

class Library {
public:
    /// Reads and checks every library file under assets/library/. Returns the library, or the first
    /// fault found (fault is set and null returned).
    static std::unique_ptr<Library> load(const std::filesystem::path& assets, const Registry& registry, Fault& fault);

    /// Makes a new instance of a class: built at frame 1, bound; null if the class is unknown.
    std::unique_ptr<Clip> make(const std::string& className) const;
    /// The root symbol's class name.
    const std::string& rootClass() const { return root_; }
    bool has(const std::string& className) const { return symbols_.count(className) > 0; }
    /// A class's timeline, or null if the class is unknown.
    std::shared_ptr<const Timeline> timelineOf(const std::string& className) const {
        auto it = symbols_.find(className);
        return it == symbols_.end() ? nullptr : it->second.timeline;
    }

private:
    friend struct LibraryReader;
    struct Symbol {
        std::shared_ptr<Timeline> timeline;
        const Registry::Entry* entry = nullptr;
    };
    Library() = default;
    std::map<std::string, Symbol> symbols_;
    std::map<std::string, Rect> masks_;
    std::string root_;
};

}  // namespace jt::lib
