/*
 * Registers objects in their stage's list by raw pointer; stage_ is set only while listed, so
 * copying, assignment and destruction all go through setActive.
 */
#include "engine/stepped.h"

#include <algorithm>

#include "engine/diagnostics.h"
#include "engine/stage.h"

namespace jt {

Stepped::Stepped(DisplayObject& owner) : owner_(&owner) {}

// The copy makes its own self_ token.
Stepped::Stepped(const Stepped& other) : owner_(other.owner_) {
    if (other.stage_) setActive(true);
}

Stepped& Stepped::operator=(const Stepped& other) {
    if (this == &other) return *this;
    // Must come first: while stage_ is set, setActive(true) returns early and would stay on the
    // old owner's stage.
    setActive(false);
    owner_ = other.owner_;
    if (other.stage_) setActive(true);
    return *this;
}

Stepped::~Stepped() { setActive(false); }

void Stepped::setActive(bool active) {
    if (active) {
        if (stage_) return;
        DisplayObject* owner = owner_.get();
        if (!owner) return;
        stage_ = owner->stage();
        if (!stage_) {
            reportMisuse("timer or tween started while its owner '" + owner->name() + "' is not on a stage");
            return;
        }
        stage_->stepped_.push_back(this);
    } else if (stage_) {
        std::erase(stage_->stepped_, this);
        stage_ = nullptr;
    }
}

}  // namespace jt
