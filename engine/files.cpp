#include "engine/files.h"

#include "engine/diagnostics.h"
#include "engine/stage.h"

namespace jt {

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
    std::weak_ptr<bool> self = alive_;
    s->files().read(path, [self, owner = owner_, onComplete = std::move(onComplete), onError = std::move(onError)](
                              bool ok, std::string data) {
        auto a = self.lock();
        if (!a || !*a || !owner) return;
        if (ok)
            onComplete(data);
        else if (onError)
            onError();
    });
}

}  // namespace jt
