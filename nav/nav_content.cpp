/*
 * Turns clicks on group and part buttons into moves of the main stage, with cekBtn_ and cekPart_
 * as the state that looks, pointer reach and closing scripts read. On a choice, the old button is
 * released while these still name it, then they change, and the main stage moves last. Two stage
 * listeners note where a gesture began, and buttons acting on release check that note.
 */
#include "nav/nav_content.h"

#include "engine/stage.h"

namespace jt::nav {

using screen::Click;
using screen::Route;

namespace {
// Only the addresses count: with this they form the keys by which onDestroyed removes these two
// listeners again.
const char kGesturePress = 0;
const char kGestureRelease = 0;
}  // namespace

// Both vectors get their full size before needChild is given references to their elements; growing
// one later could move them.
NavContent::NavContent(screen::Topic topic) : table_(navTable(topic)) {
    const auto groups = table_.groups();
    groupButtons_.resize(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) needChild(groupButtons_[i], groups[i].groupButton);
    partButtons_.resize(table_.parts.size());
    for (size_t i = 0; i < table_.parts.size(); ++i) needChild(partButtons_[i], table_.parts[i].button);
}

void NavContent::bound() {
    // The opening segments end on stops of the library.
    for (int f : table_.closingEnds)
        setFrameScript(f, [this] {
            // cekBtn_ is read when the frame is reached: chooseGroup sets it after starting the
            // closing segment, so leaving organDown for sistemDown ends by opening sistemDown.
            stop();
            if (cekBtn_) playFrom(*cekBtn_);
        });
}

void NavContent::setUp() {
    stop();
    screen::StageLink& sceneParent = link();
    watchGestures();
    const auto groups = table_.groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        const Route& g = groups[i];
        Clip* button = groupButtons_[i];
        wireButton(button, {.actsOn = g.groupActsOn,
                            .click = Click::AfterAction,
                            .action = [this, &g, button] { chooseGroup(g, button); },
                            .afterClick = [this] { traceCurrentPart(); },
                            .showsLooks = [this, &g] { return !isCurrentGroup(g); },
                            .actsIf = releaseGate(g.groupActsOn)});
    }

    for (size_t i = 0; i < groups.size(); ++i) {
        const Route& g = groups[i];
        // The first route that matches wins. Without a match and with both values empty, no part
        // takes pointer events and the trace reads "part null".
        if (sceneParent.nav().cekArah != g.arah) continue;
        cekBtn_ = g.group;
        if (groupButtons_[i]) groupButtons_[i]->playFrom("actv");
        if (g.firstPart) {
            cekPart_ = g.firstPart;
            if (Clip* pb = partButton(g.firstPart)) pb->playFrom("actv");
        }
        sceneParent.playFrom(g.subScreen);
        break;
    }
    // Moving the main stage can destroy this content; its buttons and timeline must then be left
    // alone.
    if (destroyed()) return;
    updatePartReach();
    traceCurrentPart();
    if (cekBtn_) playFrom(*cekBtn_);

    for (size_t i = 0; i < table_.parts.size(); ++i) {
        const NavPart& p = table_.parts[i];
        Clip* button = partButtons_[i];
        wireButton(button, {.click = Click::AfterAction,
                            .action = [this, &p, button] { choosePart(p, button); },
                            .afterClick = [this] { traceCurrentPart(); },
                            .showsLooks = [this, &p] { return !isCurrentPart(p); },
                            .actsIf = releaseGate(screen::ActsOn::Release)});
    }
}

Clip* NavContent::partButton(const std::string& value) const {
    for (size_t i = 0; i < table_.parts.size(); ++i)
        if (value == table_.parts[i].value) return partButtons_[i];
    return nullptr;
}

// Call it before cekPart_ changes, or the new part's button would go up; it leaves cekPart_ for
// the caller to replace.
void NavContent::releaseCurrentPart() {
    if (cekPart_)
        if (Clip* b = partButton(*cekPart_)) b->playFrom("up");
    link().stopNarrator();
}

void NavContent::chooseGroup(const Route& g, Clip* button) {
    if (isCurrentGroup(g)) return;
    // Close the current group: its closing segment ends by opening the group then in cekBtn.
    const auto groups = table_.groups();
    // This loop needs the old cekBtn_, so it comes before the assignments below.
    for (size_t i = 0; i < groups.size(); ++i) {
        if (!isCurrentGroup(groups[i])) continue;
        if (groupButtons_[i]) groupButtons_[i]->playFrom("up");
        playFrom(groups[i].closeLabel);
    }
    link().stopNarrator();

    if (g.firstPart) {
        cekBtn_ = g.group;
        button->playFrom("actv");
        releaseCurrentPart();
        cekPart_ = g.firstPart;
        if (Clip* pb = partButton(g.firstPart)) pb->playFrom("actv");
    } else {
        releaseCurrentPart();
        cekPart_.reset();
        cekBtn_ = g.group;
        button->playFrom("actv");
    }
    updatePartReach();
    link().playFrom(g.subScreen);
}

// From PlMata to BMata: btnPlMata goes up, the narrator stops, btnBMata plays "actv" and the stage
// plays "AIBMata". The group stays, so the reach needs no update.
void NavContent::choosePart(const NavPart& p, Clip* button) {
    if (isCurrentPart(p)) return;
    releaseCurrentPart();
    button->playFrom("actv");
    cekPart_ = p.value;
    link().playFrom(p.subScreen);
}

std::function<bool()> NavContent::releaseGate(screen::ActsOn actsOn) {
    // An empty function means no gate: the stage notes the press only after the button has acted
    // on it, so the flag would still be false.
    if (actsOn == screen::ActsOn::Press) return {};
    return [this] { return pressBeganInside_; };
}

// With cekBtn_ at organDown, btnJantung and btnPembuluh take events and the sistemDown parts do
// not; an empty cekBtn_ matches none.
void NavContent::updatePartReach() {
    for (size_t i = 0; i < table_.parts.size(); ++i)
        if (partButtons_[i]) partButtons_[i]->setPointerTarget(cekBtn_ == table_.parts[i].group);
}

// A release on a content button counts only when the gesture's press began on the content: a press
// on the handle can slide the content under the finger before the release, and that release must not
// choose. The stage sees every press and release last, after the content's own buttons.
void NavContent::watchGestures() {
    watched_ = stage();
    if (!watched_) return;
    // The listeners capture this without owning it, so each checks the token first and does
    // nothing once the content is gone.
    auto alive = aliveToken();
    watched_->addListener(EventType::Press, {this, &kGesturePress}, [this, alive](Event& e) {
        auto a = alive.lock();
        if (!a || !*a) return;
        pressBeganInside_ = false;
        for (const DisplayObject* o = e.target; o; o = o->parent())
            if (o == this) pressBeganInside_ = true;
    });
    watched_->addListener(EventType::Release, {this, &kGestureRelease}, [this, alive](Event&) {
        auto a = alive.lock();
        if (a && *a) pressBeganInside_ = false;
    });
}

void NavContent::onDestroyed() {
    if (!watched_) return;
    watched_->removeListener(EventType::Press, {this, &kGesturePress});
    watched_->removeListener(EventType::Release, {this, &kGestureRelease});
    watched_ = nullptr;
}

void NavContent::traceCurrentPart() {
    if (Stage* s = stage()) s->trace("part " + cekPart_.value_or("null"));
}

std::optional<FieldValue> NavContent::field(const std::string& name) const {
    if (name == "cekBtn") return fieldText(cekBtn_);
    if (name == "cekPart") return fieldText(cekPart_);
    return std::nullopt;
}

}  // namespace jt::nav
