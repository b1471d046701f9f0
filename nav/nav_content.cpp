#include "nav/nav_content.h"

#include "engine/stage.h"
#include "shell/main_stage.h"

namespace jt::nav {

void NavContent::bind() {
    for (const NavGroup& g : table_.groups) need<Clip>(g.button);
    for (const NavPart& p : table_.parts) need<Clip>(p.button);
    setFrameScript(1, [this] { setUp(); });
    for (int f : table_.openingEnds) setFrameScript(f, [this] { stop(); });
    for (int f : table_.closingEnds)
        setFrameScript(f, [this] {
            stop();
            if (cekBtn_) playFrom(*cekBtn_);
        });
}

void NavContent::setUp() {
    stop();
    // The order of wiring is the order the handlers run in on one press: look, choice, leave.
    for (const NavGroup& g : table_.groups)
        if (Clip* b = buttonOf(g.button)) b->on<&NavContent::onGroupLook>(EventType::Press, this);
    for (const NavGroup& g : table_.groups)
        if (Clip* b = buttonOf(g.button))
            b->on<&NavContent::onGroupChoice>(g.choosesOnPress ? EventType::Press : EventType::Release, this);
    for (const NavGroup& g : table_.groups)
        if (Clip* b = buttonOf(g.button))
            b->on<&NavContent::onGroupLeave>(g.choosesOnPress ? EventType::Press : EventType::Leave, this);

    sceneParent_ = parent() ? dynamic_cast<shell::MainStage*>(parent()->parent()) : nullptr;
    if (!sceneParent_) return;

    for (const NavGroup& g : table_.groups) {
        if (sceneParent_->nav().cekArah != g.arah) continue;
        cekBtn_ = g.value;
        if (Clip* b = buttonOf(g.button)) b->playFrom("actv");
        if (g.firstPart) {
            cekPart_ = g.firstPart;
            if (const NavPart* p = partByValue(g.firstPart))
                if (Clip* pb = buttonOf(p->button)) pb->playFrom("actv");
        }
        sceneParent_->playFrom(g.subScreen);
        break;
    }
    if (destroyed()) return;
    stage()->trace("part " + cekPart_.value_or("null"));
    if (cekBtn_) playFrom(*cekBtn_);

    for (const NavPart& p : table_.parts) {
        Clip* b = buttonOf(p.button);
        if (!b) continue;
        b->on<&NavContent::onPartLook>(EventType::Press, this);
        b->on<&NavContent::onPartChoice>(EventType::Release, this);
        b->on<&NavContent::onPartLeave>(EventType::Leave, this);
    }
}

const NavGroup* NavContent::groupOf(const DisplayObject* button) const {
    for (const NavGroup& g : table_.groups)
        if (buttonOf(g.button) == button) return &g;
    return nullptr;
}

const NavPart* NavContent::partOf(const DisplayObject* button) const {
    for (const NavPart& p : table_.parts)
        if (buttonOf(p.button) == button) return &p;
    return nullptr;
}

const NavPart* NavContent::partByValue(const std::string& value) const {
    for (const NavPart& p : table_.parts)
        if (value == p.value) return &p;
    return nullptr;
}

void NavContent::onGroupLook(Event& e) {
    const NavGroup* g = groupOf(e.currentTarget);
    if (g && !isCurrentGroup(*g)) static_cast<Clip*>(e.currentTarget)->playFrom("down");
}

void NavContent::onGroupLeave(Event& e) {
    const NavGroup* g = groupOf(e.currentTarget);
    if (g && !isCurrentGroup(*g)) static_cast<Clip*>(e.currentTarget)->playFrom("up");
}

void NavContent::releaseCurrentPart() {
    if (cekPart_)
        if (const NavPart* p = partByValue(*cekPart_))
            if (Clip* b = buttonOf(p->button)) b->playFrom("up");
    sceneParent_->stopNarrator();
}

void NavContent::onGroupChoice(Event& e) {
    const NavGroup* g = groupOf(e.currentTarget);
    if (!g || !sceneParent_) return;
    if (!isCurrentGroup(*g)) {
        // Close the current group: its closing segment ends by opening the group then in cekBtn.
        const NavGroup* current = nullptr;
        for (const NavGroup& other : table_.groups)
            if (isCurrentGroup(other)) current = &other;
        if (current) {
            if (Clip* b = buttonOf(current->button)) b->playFrom("up");
            playFrom(current->closeLabel);
        }
        sceneParent_->stopNarrator();

        Clip* button = static_cast<Clip*>(e.currentTarget);
        if (g->firstPart) {
            cekBtn_ = g->value;
            button->playFrom("actv");
            releaseCurrentPart();
            cekPart_ = g->firstPart;
            if (const NavPart* p = partByValue(g->firstPart))
                if (Clip* pb = buttonOf(p->button)) pb->playFrom("actv");
        } else {
            releaseCurrentPart();
            cekPart_.reset();
            cekBtn_ = g->value;
            button->playFrom("actv");
        }
        sceneParent_->playFrom(g->subScreen);
    }
    afterChoice();
}

void NavContent::onPartLook(Event& e) {
    const NavPart* p = partOf(e.currentTarget);
    if (p && !isCurrentPart(*p)) static_cast<Clip*>(e.currentTarget)->playFrom("down");
}

void NavContent::onPartLeave(Event& e) {
    const NavPart* p = partOf(e.currentTarget);
    if (p && !isCurrentPart(*p)) static_cast<Clip*>(e.currentTarget)->playFrom("up");
}

void NavContent::onPartChoice(Event& e) {
    const NavPart* p = partOf(e.currentTarget);
    if (!p || !sceneParent_) return;
    if (!isCurrentPart(*p)) {
        releaseCurrentPart();
        static_cast<Clip*>(e.currentTarget)->playFrom("actv");
        cekPart_ = p->value;
        sceneParent_->playFrom(p->subScreen);
    }
    afterChoice();
}

void NavContent::afterChoice() {
    sceneParent_->playClick();
    sceneParent_->stage()->trace("part " + cekPart_.value_or("null"));
}

std::optional<FieldValue> NavContent::field(const std::string& name) const {
    if (name == "cekBtn") return fieldText(cekBtn_);
    if (name == "cekPart") return fieldText(cekPart_);
    return std::nullopt;
}

}  // namespace jt::nav
