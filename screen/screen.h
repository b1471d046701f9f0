#pragma once
// The base of every screen of the lesson: a clip that takes its link to the main stage when it sets
// itself up, and names once the instances its symbol must place.

#include <string>
#include <vector>

#include "engine/clip.h"
#include "screen/stage_link.h"

namespace jt::screen {

class Screen : public Clip {
public:
    /// The instance names this class looks up in its symbol (checked by the library at load).
    virtual std::vector<std::string> needs() const { return {}; }

protected:
    /// Takes the link from the ancestor `levelsUp` above this clip (1: the parent, 2: its parent).
    /// Reports misuse and keeps a link that does nothing when that ancestor is not the main stage.
    StageLink& takeLink(int levelsUp = 1);
    /// The link taken by takeLink(); before that, misuse and a link that does nothing.
    StageLink& link() const;
    bool linked() const { return link_ != nullptr; }

private:
    StageLink* link_ = nullptr;
};

/// A link that does nothing, for screens used without a main stage (after reporting misuse).
StageLink& detachedLink();

}  // namespace jt::screen
