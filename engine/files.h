#pragma once
// Asynchronous reads of the application's files. Completions arrive on the main thread at a later loop
// turn, never inside the call that started the read.

#include <functional>
#include <memory>
#include <string>

#include "engine/weak_ref.h"

namespace jt {

class DisplayObject;

/// The platform side: reads a file relative to the assets folder.
class FileReader {
public:
    using Done = std::function<void(bool ok, std::string data)>;
    virtual ~FileReader() = default;
    virtual void read(const std::string& path, Done done) = 0;
    /// Runs the completions that are ready (called once per loop turn, on the main thread).
    virtual void poll() = 0;
};

/// A read owned by a display object: no completion reaches an owner that has been removed, nor a
/// FileLoad that has been destroyed.
class FileLoad {
public:
    explicit FileLoad(DisplayObject& owner);
    ~FileLoad();
    FileLoad(const FileLoad&) = delete;
    FileLoad& operator=(const FileLoad&) = delete;
    /// Starts reading; onComplete gets the whole text, onError (optional) is told of a failed read.
    void load(const std::string& path, std::function<void(const std::string&)> onComplete,
              std::function<void()> onError = {});

private:
    WeakRef<DisplayObject> owner_;
    std::shared_ptr<bool> alive_;
};

}  // namespace jt
