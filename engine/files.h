#pragma once
// Asynchronous reads of the application's files. Completions arrive on the main thread at a later loop
// turn, never inside the call that started the read.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/weak_ref.h"

namespace jt {

class DisplayObject;

/// What an asset file is, for the size it may have.
enum class AssetKind { Document, Library, Picture, Sound, Font };

/// The largest file of a kind that is read, far above the real ones (data.xml 24 KB, the largest
/// library file 175 KB, picture 23 KB, sound 1 MB, font 670 KB): a document 4 MB, a library file
/// 16 MB, a picture 16 MB, a sound 64 MB, a font 32 MB.
size_t assetLimit(AssetKind kind);

/// Reads one asset file whole into *data: a regular file only (never a FIFO, a device or a folder,
/// symbolic links followed), of at most assetLimit(kind) bytes. False with one line in *error
/// ("not a regular file", "5.0 MB is more than the 4 MB a document may have", the system's reason).
using AssetReader = bool (*)(const std::string& path, AssetKind kind, std::string* data, std::string* error);

/// The one way the program reads an asset file: through the reader installed for the process (the
/// SDL host's, which also reads an Android package's assets), or readAssetFile before one is.
bool readAsset(const std::string& path, AssetKind kind, std::string* data, std::string* error);
/// Installs the process's asset reader (the host does, once, before it reads anything).
void installAssetReader(AssetReader reader);
/// Opens a file for reading after the checks above (a regular file within the kind's limit); null with
/// one line in *error. The caller closes it.
std::FILE* openAssetFile(const std::string& path, AssetKind kind, std::string* error);
/// The plain-file reader: the checks and the bound above on the platform's own files.
bool readAssetFile(const std::string& path, AssetKind kind, std::string* data, std::string* error);
/// The one-line refusal of a file of size bytes over the kind's limit.
std::string oversizeMessage(double bytes, AssetKind kind);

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
