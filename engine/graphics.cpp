#include "engine/graphics.h"

#include <mutex>
#include <unordered_map>

namespace jt {

uint32_t artIdOf(const std::string& path) {
    // Images are made on the main thread mostly, but a library may be read beside it. Kept to the
    // end of the process: an image made while statics are torn down still gets its number.
    static auto* lock = new std::mutex;
    static auto* ids = new std::unordered_map<std::string, uint32_t>;
    std::lock_guard<std::mutex> guard(*lock);
    return ids->try_emplace(path, uint32_t(ids->size())).first->second;
}

}  // namespace jt
