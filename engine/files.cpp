/*
 * Reads asset files under a size limit per kind, and ties asynchronous reads to the life of a
 * display object. readAsset calls the installed reader or, with none, readAssetFile, which opens
 * through openAssetFile and then counts the bytes against the same limit. FileLoad takes another
 * path: it hands the read to its stage's file reader with a completion that first checks that both
 * the load and its owner are still there.
 */
#include "engine/files.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define JT_POSIX_FILES 1
#endif

#include "engine/diagnostics.h"
#include "engine/format.h"
#include "engine/stage.h"

namespace jt {

// [SECTION] asset reads

size_t assetLimit(AssetKind kind) {
    constexpr size_t kMB = size_t(1) << 20;
    switch (kind) {
        case AssetKind::Document: return 4 * kMB;
        case AssetKind::Library: return 16 * kMB;
        case AssetKind::Picture: return 16 * kMB;
        case AssetKind::Sound: return 64 * kMB;
        case AssetKind::Font: return 32 * kMB;
    }
    // Reached only by a value outside the enumerators; a limit of 0 then refuses every file that
    // is not empty.
    return 0;
}

std::string oversizeMessage(double bytes, AssetKind kind) {
    const char* what = kind == AssetKind::Document  ? "a document"
                       : kind == AssetKind::Library ? "a library file"
                       : kind == AssetKind::Picture ? "a picture"
                       : kind == AssetKind::Sound   ? "a sound"
                                                    : "a font";
    // Rounds to one decimal, and formatNumber drops a trailing zero: 1600000 bytes give 1.5 MB,
    // 5242880 give 5 MB.
    auto mb = [](double b) { return formatNumber(std::round(b / (1 << 20) * 10) / 10) + " MB"; };
    return mb(bytes) + " is more than the " + mb(double(assetLimit(kind))) + " " + what + " may have";
}

namespace {
std::atomic<AssetReader> installedReader{nullptr};
}  // namespace

bool readAsset(const std::string& path, AssetKind kind, std::string* data, std::string* error) {
    AssetReader r = installedReader.load();
    return (r ? r : &readAssetFile)(path, kind, data, error);
}

void installAssetReader(AssetReader reader) { installedReader = reader; }

std::FILE* openAssetFile(const std::string& path, AssetKind kind, std::string* error) {
    size_t limit = assetLimit(kind);
#ifdef JT_POSIX_FILES
    // Opened without waiting (a FIFO with no writer would block here for good), then checked on the
    // open file itself, so what is read is what was checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // Each failed check falls through to the close below. Once fdopen succeeds the FILE owns the
    // descriptor, so that branch returns before the close.
    if (::fstat(fd, &st) != 0) *error = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) *error = "not a regular file";
    else if (uint64_t(st.st_size) > limit) *error = oversizeMessage(double(st.st_size), kind);
    else if (std::FILE* f = ::fdopen(fd, "rb")) return f;
    else *error = std::strerror(errno);
    ::close(fd);
    return nullptr;
#else
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec) *error = ec.message();
    else if (!std::filesystem::is_regular_file(status)) *error = "not a regular file";
    else if (auto size = std::filesystem::file_size(path, ec); !ec && size > limit)
        *error = oversizeMessage(double(size), kind);
    else if (std::FILE* f = std::fopen(path.c_str(), "rb")) return f;
    else *error = std::strerror(errno);
    return nullptr;
#endif
}

bool readAssetFile(const std::string& path, AssetKind kind, std::string* data, std::string* error) {
    data->clear();
    std::FILE* f = openAssetFile(path, kind, error);
    if (!f) return false;
    // Never more than the limit, whatever the file turns into while it is read.
    size_t limit = assetLimit(kind);
    char buf[64 * 1024];
    // The size is tested before each append, so data may pass the limit by at most one buffer,
    // which is how an oversize file shows. A document of exactly 4194304 bytes passes; one byte
    // more is appended and then refused below.
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && data->size() <= limit) data->append(buf, n);
    // Asked before fclose, after which f may no longer be used.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (data->size() > limit) *error = oversizeMessage(double(data->size()), kind);
    else if (failed) *error = "cannot read";
    else return true;
    // A failed read leaves no partial text with the caller.
    data->clear();
    return false;
}

// [SECTION] loads owned by display objects

FileLoad::FileLoad(DisplayObject& owner) : owner_(&owner), alive_(std::make_shared<bool>(true)) {}

FileLoad::~FileLoad() { *alive_ = false; }

void FileLoad::load(const std::string& path, std::function<void(const std::string&)> onComplete,
                    std::function<void()> onError) {
    DisplayObject* owner = owner_.get();
    if (!owner) return;  // removed: it receives no completions, so nothing is read for it
    Stage* s = owner->stage();
    if (!s) {
        reportMisuse("FileLoad: '" + owner->name() + "' must be on a stage to read '" + path + "'");
        return;
    }
    // The completion holds the flag weakly and never touches this, since the FileLoad may be gone
    // by the time it runs.
    std::weak_ptr<bool> self = alive_;
    s->files().read(path, [self, owner = owner_, onComplete = std::move(onComplete), onError = std::move(onError)](
                              bool ok, std::string data) {
        auto a = self.lock();
        // Both checks come before either callback, which may point into the owner or the object
        // holding this load.
        if (!a || !*a || !owner) return;
        if (ok) onComplete(data);
        else if (onError) onError();
    });
}

}  // namespace jt
