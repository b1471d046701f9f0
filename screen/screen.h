#pragma once
// The base of every screen of the lesson: a clip that takes its link to the main stage when it sets
// itself up, and names once the instances its symbol must place.

#include <functional>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "screen/button.h"
#include "screen/stage_link.h"

namespace jt::screen {

class Screen : public Clip {
public:
    /// The instance names this class looks up in its symbol (checked by the library at load).
    /// By default the names declared with needChild().
    virtual std::vector<std::string> needs() const;
    /// Finds the children declared with needChild(); a screen that overrides bind() calls this first.
    void bind() override;

protected:
    /// Takes the link from the ancestor `levelsUp` above this clip (1: the parent, 2: its parent).
    /// Reports misuse and keeps a link that does nothing when that ancestor is not the main stage.
    StageLink& takeLink(int levelsUp = 1);
    /// The link taken by takeLink(); before that, misuse and a link that does nothing.
    StageLink& link() const;
    bool linked() const { return link_ != nullptr; }

    /// Declares, in the constructor, a child this screen needs: bind() stores it in slot (null and
    /// misuse when the symbol lacks it), and needs() lists its name for the registry.
    template <class T>
    void needChild(T*& slot, std::string name) {
        needed_.push_back({name, [this, &slot, name] { slot = need<T>(name); }});
    }

    /// Wires the button behaviour on a button of this screen, clicking through link(); does nothing
    /// for a missing button (already reported when bound).
    void wireButton(Clip* button, ButtonDef def);

private:
    struct Needed {
        std::string name;
        std::function<void()> bind;
    };
    std::vector<Needed> needed_;
    StageLink* link_ = nullptr;
};

/// A link that does nothing, for screens used without a main stage (after reporting misuse).
StageLink& detachedLink();

}  // namespace jt::screen
