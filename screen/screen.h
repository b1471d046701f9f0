#pragma once
// The base of every screen of the lesson: a clip whose life the base runs. Its children are declared
// once, in the constructor (the library checks them at load, bind() stores them); on frame 1, each
// time the screen starts, the base finds the link to the main stage above it and calls setUp().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "screen/button.h"
#include "screen/stage_link.h"

namespace jt::screen {

class Screen : public Clip {
public:
    Screen();
    ~Screen() override;

    /// The instance names this class's symbol must place (checked by the library at load): those
    /// declared with needChild() and placedChild(), in that order of declaration.
    std::vector<std::string> needs() const;
    /// Stores the children declared with needChild(), makes setUp() the script of frame 1, then
    /// calls bound().
    void bind() final;

protected:
    /// Runs on frame 1, each time the screen starts, after the link to the main stage is found.
    virtual void setUp() {}
    /// Runs once after bind() has stored the declared children: the scripts of frames after the
    /// first, and lookups inside the children.
    virtual void bound() {}

    /// The link to the main stage, the nearest ancestor that is one, found when the screen last
    /// started. Without one: misuse, and a link that does nothing.
    StageLink& link() const;
    /// Whether the screen found a main stage when it last started.
    bool linked() const { return link_ != nullptr; }

    /// Declares, in the constructor, a child of frame 1 this screen needs: bind() stores it in slot
    /// (null and misuse when the symbol lacks it).
    template <class T>
    void needChild(T*& slot, std::string name) {
        needed_.push_back({name, [this, &slot, name] { slot = need<T>(name); }});
    }
    /// Declares, in the constructor, a child of frame 1 that the code looks up each time it uses it:
    /// checked like the one above, stored nowhere.
    template <class T>
    void needChild(std::string name) {
        needed_.push_back({name, [this, name] { need<T>(name); }});
    }
    /// Declares, in the constructor, a child the symbol places on a later frame: checked at load only,
    /// looked up by the code that uses it.
    void placedChild(std::string name) { needed_.push_back({std::move(name), nullptr}); }

    /// Wires the button behaviour on a button of this screen, clicking through link(); does nothing
    /// for a missing button (already reported when bound).
    void wireButton(Clip* button, ButtonDef def);

private:
    struct Needed {
        std::string name;
        std::function<void()> bind;  // null for a child of a later frame
    };
    void start();

    std::vector<Needed> needed_;
    StageLink* link_ = nullptr;
    mutable std::unique_ptr<StageLink> detached_;  // made on the first use without a main stage
};

}  // namespace jt::screen
