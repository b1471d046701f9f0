#include "panels/organ_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/stage.h"

namespace jt::panels {

// [SECTION] whole-number rules of the scrub

uint32_t storeUnsigned(double v) {
    double t = std::trunc(v);
    if (!std::isfinite(t)) return 0;
    int64_t k = static_cast<int64_t>(std::fmod(t, 4294967296.0));
    return static_cast<uint32_t>(k < 0 ? k + 4294967296LL : k);
}

uint32_t turnFrame(uint32_t clickedFrame, int32_t d, double width) {
    double v = clickedFrame + d * 16.0 / width;
    uint32_t wanted = storeUnsigned(std::fmod(v, 16.0));
    if (wanted < 1) wanted = 16;
    if (wanted > 16) wanted %= 16;
    return wanted;
}

uint32_t swingFrame(uint32_t clickedFrame, int32_t d, double width) {
    return storeUnsigned(clickedFrame + d * 17.0 / width);
}

namespace {

int32_t truncToInt(double v) { return static_cast<int32_t>(std::trunc(v)); }

/// Keeps the part list clipped to the window under maskNavPart, wherever the list and the mask stand.
class MaskFollower final : public Stepped {
public:
    MaskFollower(DisplayObject& owner, std::function<void()> follow) : Stepped(owner), follow_(std::move(follow)) {
        setActive(true);
    }
    void step(double) override {
        if (!ownerGone()) follow_();
    }

private:
    std::function<void()> follow_;
};

}  // namespace

OrganPanel::OrganPanel(const PanelTable& table) : table_(table) {
    needChild(navPartCont_, "navPartCont");
    needChild(bgNavPart_, "bgNavPart");
    needChild(maskNavPart_, "maskNavPart");
    needChild(bgPart_, "bgPart");
    needChild(btnTitlePart_, "btnTitlePart");
    needChild(btnPrevPart_, "btnPrevPart");
    needChild(btnNextPart_, "btnNextPart");
    needChild(txtBreadCrumb_, "txtBreadCrumb");
    needChild(infoPart_, "infoPart");
    needChild(statScrollInfo_, "statScrollInfo");
    models_.resize(size_t(table_.size()));
    characters_.resize(size_t(table_.size()));
    for (int i = 0; i < table_.size(); ++i) {
        needChild(models_[size_t(i)], table_.model(i));
        needChild(characters_[size_t(i)], table_.character(i));
    }
}

OrganPanel::~OrganPanel() = default;

// [SECTION] binding

void OrganPanel::bound() {
    if (btnTitlePart_) captTitlePart_ = btnTitlePart_->child<TextField>("captTitlePart");
    if (infoPart_) captInfoPart_ = infoPart_->child<TextField>("captInfoPart");
    for (int i = 0; i < table_.size(); ++i) {
        Clip* b = navPartCont_ ? navPartCont_->child<Clip>(table_.listButton(i)) : nullptr;
        buttons_.push_back(b);
        captions_.push_back(b ? b->child<TextField>("captNavPart") : nullptr);
    }
}

// [SECTION] start-up and the document

void OrganPanel::setUp() {
    stop();
    for (int i = 0; i < table_.size(); ++i)
        narrators_.push_back(std::make_unique<Sound>(stage()->audio(), table_.entries[i].narration));
    if (btnTitlePart_) btnTitlePart_->on<&OrganPanel::titleDown>(EventType::Release, this);
    if (navPartCont_) navPartCont_->setVisible(false);
    if (bgPart_) bgPart_->setVisible(false);
    cekTitle_ = false;
    LoaderXML_.start([this] { processXML(); });
    if (table_.listDrag && navPartCont_) {
        cekMove_ = false;
        navPartCont_->on<&OrganPanel::contDown>(EventType::Press, this);
        navPartCont_->on<&OrganPanel::contUp>(EventType::Release, this);
        navPartCont_->on<&OrganPanel::contOut>(EventType::Leave, this);
    }
    for (Clip* b : buttons_)
        if (b) b->on<&OrganPanel::btnDown>(EventType::Release, this);
    timer_ = std::make_unique<Timer>(*this, kTitleTimerMs, [this] { visibleTitle(); });
    for (Clip* b : {btnPrevPart_, btnNextPart_}) {
        if (!b) continue;
        b->on<&OrganPanel::pnUp>(EventType::Release, this);
        b->on<&OrganPanel::pnDown>(EventType::Press, this);
        b->on<&OrganPanel::pnOut>(EventType::Leave, this);
    }
    if (bgPart_) bgPart_->on<&OrganPanel::bgPartDown>(EventType::Press, this);
    info_.wire(infoPart_, statScrollInfo_);
    wantedFrame_ = 0;
    for (Clip* m : models_) {
        if (!m) continue;
        m->on<&OrganPanel::_3dDown>(EventType::Press, this);
        m->on<&OrganPanel::_3dUp>(EventType::Release, this);
        m->on<&OrganPanel::_3dUp>(EventType::Leave, this);
    }
    maskFollower_ = std::make_unique<MaskFollower>(*this, [this] { followMask(); });
    followMask();
    wireKeyboard();
    placeListenAgain();
}

void OrganPanel::processXML() {
    for (int i = 1; i < table_.size(); ++i) {
        if (models_[i]) models_[i]->setVisible(false);
        if (characters_[i]) characters_[i]->setVisible(false);
    }
    if (models_[0]) models_[0]->stopAt(table_.restFrame);
    firstSelection();
    giveCaption();
}

void OrganPanel::firstSelection() {
    if (inputBeforeParse_) {
        // Input acted before the document arrived: undo that selection and show entry 0 whole, so one
        // model, one character and one narration remain.
        btnUp();
        showEntry(0);
        inputBeforeParse_ = false;
    }
    cekClick_ = 0;
    if (buttons_[0]) buttons_[0]->playFrom("down");
    if (captTitlePart_) captTitlePart_->setText(title(0));
    if (captInfoPart_) captInfoPart_->setText(text(0));
    info_.setTravel(table_.entries[0].recY, table_.entries[0].limitY);
    if (txtBreadCrumb_)
        txtBreadCrumb_->setText(table_.firstBreadcrumb ? table_.firstBreadcrumb : table_.entries[0].breadcrumb);
    info_.showTravel();
    if (btnPrevPart_) btnPrevPart_->playFrom("dis");
    if (btnNextPart_) btnNextPart_->playFrom("up");
    if (link().currentLabel() == table_.label) narrate(0);
}

std::string OrganPanel::title(int i) const {
    const content::ContentDocument* doc = LoaderXML_.myXML();
    return doc ? doc->text(std::string(table_.entries[i].source) + "/KET(infoTitle)") : "";
}

std::string OrganPanel::text(int i) const {
    const content::ContentDocument* doc = LoaderXML_.myXML();
    return doc ? doc->text(std::string(table_.entries[i].source) + "/KET(infoContent)") : "";
}

// [SECTION] the list drawer

void OrganPanel::titleDown() {
    if (btnTitlePart_) btnTitlePart_->setVisible(false);
    if (navPartCont_) navPartCont_->setVisible(true);
    if (bgPart_) bgPart_->setVisible(true);
    slide(true);
    cekTitle_ = true;
    link().playClick();
}

void OrganPanel::closeList() {
    finishSlides();
    slide(false);
    cekTitle_ = false;
    timer_->start();
}

void OrganPanel::visibleTitle() {
    if (btnTitlePart_) btnTitlePart_->setVisible(true);
    if (navPartCont_) navPartCont_->setVisible(false);
    if (bgPart_) bgPart_->setVisible(false);
    timer_->stop();
}

void OrganPanel::bgPartDown() {
    if (cekTitle_) closeList();
}

void OrganPanel::slide(bool opening) {
    Clip* objects[3] = {navPartCont_, bgNavPart_, maskNavPart_};
    double listY = navPartCont_ ? navPartCont_->y() : kListOpenY;
    double from[3] = {listY, opening ? kBgNavClosedY : kBgNavOpenY, opening ? kMaskClosedY : kMaskOpenY};
    double to[3] = {std::trunc(opening ? listY - kListSlide : listY + kListSlide),
                    opening ? kBgNavOpenY : kBgNavClosedY, opening ? kMaskOpenY : kMaskClosedY};
    for (int k = 0; k < 3; ++k) {
        if (!objects[k]) continue;
        slides_[k] = std::make_unique<Tween>(*objects[k], Tween::Property::Y, from[k], to[k], kSlideMs);
        slideEnds_[k] = to[k];
        slides_[k]->start();
    }
    opening_ = opening;
    followMask();
}

void OrganPanel::finishSlides() {
    // A closing that starts while the opening still slides first puts the opening's objects at its
    // ends, so two slides never move one y and the list never ends below its closed position.
    if (!opening_) return;
    Clip* objects[3] = {navPartCont_, bgNavPart_, maskNavPart_};
    for (int k = 0; k < 3; ++k) {
        if (!slides_[k] || !slides_[k]->running()) continue;
        slides_[k]->stop();
        objects[k]->setY(slideEnds_[k]);
    }
    followMask();
}

void OrganPanel::followMask() {
    if (!navPartCont_ || !maskNavPart_) return;
    navPartCont_->setMask(
        Rect{maskNavPart_->x() - navPartCont_->x(), maskNavPart_->y() - navPartCont_->y(), kListWindowW, kListWindowH});
    showHiddenEntries();
}

void OrganPanel::showHiddenEntries() {
    // The list sheet's tabs cueListUp and cueListDown (where its artwork has them) show while the
    // open list has entries out of sight above or below the window.
    if (!bgNavPart_ || buttons_.empty() || !buttons_.front() || !buttons_.back()) return;
    const double top = maskNavPart_->y(), bottom = top + kListWindowH;
    const size_t n = buttons_.size();
    const double pitch = n > 1 ? (buttons_.back()->y() - buttons_.front()->y()) / double(n - 1) : 0;
    const double first = navPartCont_->y() + buttons_.front()->y();
    const double last = navPartCont_->y() + buttons_.back()->y() + pitch;
    const bool open = navPartCont_->visible();
    if (DisplayObject* up = bgNavPart_->childByName("cueListUp")) up->setVisible(open && first < top - 0.5);
    if (DisplayObject* down = bgNavPart_->childByName("cueListDown")) down->setVisible(open && last > bottom + 0.5);
}

// [SECTION] selection

int OrganPanel::indexOfButton(const DisplayObject* b) const {
    for (int i = 0; i < table_.size(); ++i)
        if (buttons_[i] == b) return i;
    return -1;
}

void OrganPanel::btnDown(Event& e) {
    auto* b = dynamic_cast<Clip*>(e.currentTarget);
    int i = indexOfButton(b);
    if (i < 0) return;
    if (table_.listDrag && cekMove_) return;
    if (!cekTitle_ || b->currentLabel() == "down") return;
    if (!LoaderXML_.myXML()) inputBeforeParse_ = true;
    btnUp();
    select(i);
    b->playFrom("down");
    link().playClick();
    closeList();
    giveInfo();
    giveCaption();
}

void OrganPanel::btnUp() {
    link().stopNarrator();
    int i = cekClick_;
    if (i < 0 || i >= table_.size()) return;
    if (buttons_[i]) buttons_[i]->playFrom("up");
    if (models_[i]) models_[i]->setVisible(false);
    if (characters_[i]) characters_[i]->setVisible(false);
}

void OrganPanel::showEntry(int i) {
    if (models_[i]) {
        models_[i]->setVisible(true);
        models_[i]->stopAt(table_.restFrame);
    }
    if (characters_[i]) {
        characters_[i]->playFrom(1);
        characters_[i]->setVisible(true);
    }
}

void OrganPanel::select(int i) {
    const PanelEntry& row = table_.entries[i];
    cekClick_ = i;
    showEntry(i);
    if (txtBreadCrumb_) txtBreadCrumb_->setText(row.breadcrumb);
    if (btnPrevPart_) btnPrevPart_->playFrom(row.prev);
    if (btnNextPart_) btnNextPart_->playFrom(row.next);
    narrate(i);
}

void OrganPanel::pnUp(Event& e) {
    auto* b = dynamic_cast<Clip*>(e.currentTarget);
    if (b == btnPrevPart_ && b->currentLabel() != "dis") {
        if (!LoaderXML_.myXML()) inputBeforeParse_ = true;
        btnUp();
        if (cekClick_ >= 1) {
            select(cekClick_ - 1);
            if (buttons_[cekClick_]) buttons_[cekClick_]->playFrom("down");
        }
        link().playClick();
    } else if (b == btnNextPart_ && b->currentLabel() != "dis") {
        if (!LoaderXML_.myXML()) inputBeforeParse_ = true;
        btnUp();
        if (cekClick_ <= table_.size() - 2) {
            select(cekClick_ + 1);
            if (buttons_[cekClick_]) buttons_[cekClick_]->playFrom("down");
        }
        link().playClick();
    }
    giveInfo();
    giveCaption();
}

void OrganPanel::pnDown(Event& e) {
    auto* b = dynamic_cast<Clip*>(e.currentTarget);
    if (b && b->currentLabel() != "dis") b->playFrom("down");
}

void OrganPanel::pnOut(Event& e) {
    auto* b = dynamic_cast<Clip*>(e.currentTarget);
    if (b && b->currentLabel() != "dis") b->playFrom("up");
}

void OrganPanel::giveInfo() {
    // The selection is found by the list buttons' looks, not by cekClick.
    int32_t recY = info_.recY(), limitY = info_.limitY();
    for (int i = 0; i < table_.size(); ++i) {
        if (!buttons_[i] || buttons_[i]->currentLabel() != "down") continue;
        if (LoaderXML_.myXML()) {
            if (captTitlePart_) captTitlePart_->setText(title(i));
            if (captInfoPart_) captInfoPart_->setText(text(i));
        }
        recY = table_.entries[i].recY;
        limitY = table_.entries[i].limitY;
        break;
    }
    info_.contentChanged(recY, limitY);  // the card back to its top, the travel, the indicator
}

void OrganPanel::giveCaption() {
    if (!LoaderXML_.myXML()) return;
    for (int i = 0; i < table_.size(); ++i)
        if (captions_[i]) captions_[i]->setText(title(i));
}

// [SECTION] turntable scrub

void OrganPanel::_3dDown(Event& e) {
    auto* m = dynamic_cast<Clip*>(e.currentTarget);
    if (!m) return;
    m->on<&OrganPanel::_3dMove>(EventType::Move, this);
    clickedMouseX_ = truncToInt(m->stageToLocal(e.stagePoint).x);
    clickedFrame_ = static_cast<uint32_t>(m->currentFrame());
}

// The frame a scrub of d pixels from clickedFrame_ asks for, on a model w pixels wide; shown when the
// model has it.
void OrganPanel::scrubBy(Clip& m, int32_t d, double w) {
    if (table_.scrub == ScrubRule::Turn16) {
        wantedFrame_ = turnFrame(clickedFrame_, d, w);
        m.stopAt(static_cast<int>(wantedFrame_));
    } else {
        wantedFrame_ = swingFrame(clickedFrame_, d, w);
        if (wantedFrame_ >= 1 && wantedFrame_ <= 17) m.stopAt(static_cast<int>(wantedFrame_));
    }
}

void OrganPanel::_3dMove(Event& e) {
    auto* m = dynamic_cast<Clip*>(e.currentTarget);
    double w = m ? m->width() : 0;
    if (!m || w <= 0) return;
    int32_t d = truncToInt(m->stageToLocal(e.stagePoint).x - clickedMouseX_);
    scrubBy(*m, d, w);
}

void OrganPanel::_3dUp(Event& e) {
    if (auto* m = dynamic_cast<Clip*>(e.currentTarget)) m->off<&OrganPanel::_3dMove>(EventType::Move, this);
}

// [SECTION] part-list drag

void OrganPanel::contDown(Event& e) {
    // The list drags only inside the open drawer. While it slides shut it is still in view, but its
    // drag rectangle is the open one: a drag then would hold it up there, hidden, and every later
    // opening would lift it a slide's height above the window.
    if (!cekTitle_) return;
    clickedMouseY_ = truncToInt(navPartCont_->stageToLocal(e.stagePoint).y);
    navPartCont_->on<&OrganPanel::contMove>(EventType::Move, this);
}

void OrganPanel::contMove(Event& e) {
    int32_t d = truncToInt(navPartCont_->stageToLocal(e.stagePoint).y - clickedMouseY_);
    cekMove_ = d != 0;
    stage()->startDrag(navPartCont_, Rect{kListX, kListOpenY, 0, static_cast<double>(*table_.listDrag)});
    followMask();
}

void OrganPanel::contUp() { endListDrag(); }

void OrganPanel::contOut() {
    // Leaving one of the list's buttons for another part of the list is not leaving the list: the
    // gesture goes on (held at a bound, the list follows again when the pointer turns back, and the
    // release still sees the move). Only a pointer that has left the list ends it.
    if (Stage* s = stage()) {
        for (const DisplayObject* o = s->hitTest(s->pointer()); o; o = o->parent())
            if (o == navPartCont_) return;
    }
    endListDrag();
}

void OrganPanel::endListDrag() {
    navPartCont_->off<&OrganPanel::contMove>(EventType::Move, this);
    cekMove_ = false;
    if (stage() && stage()->dragged() == navPartCont_) stage()->stopDrag();
    followMask();
}

// [SECTION] read-along

// Right of the card's top, under the title button's end: clear of the title, the card and its gauge;
// the sign stands on the button's upper corner.
constexpr Point kSpeakerAt{930, 930};
constexpr Point kSignAt{1000, 904};

void OrganPanel::placeListenAgain() {
    // hidden while the list drawer's catcher takes every press on the panel
    wireButton(readAlong_.placeSpeaker(kSpeakerAt, bgPart_),
               {.action = [this] { listenAgain(); }, .upAfterAction = true});
    readAlong_.placeSign(kSignAt);
}

void OrganPanel::listenAgain() {
    // only the click: with the narrator off, and while the first narration still waits for the document
    if (link().narratorSwitch() != 1 || !LoaderXML_.myXML()) return;
    link().stopNarrator();
    narrate(cekClick_);
}

void OrganPanel::narrate(int i) {
    link().playNarration(*narrators_[i]);
    readAlong_.setCard(infoPart_);
    readAlong_.placeSign(kSignAt);
    readAlong_.follow(table_.entries[i].narration);
}

// [SECTION] wheel and keys

void OrganPanel::wireKeyboard() {
    if (navPartCont_) navPartCont_->on<&OrganPanel::listWheel>(EventType::Wheel, this);
    stage()->on<&OrganPanel::panelKey>(EventType::KeyDown, this);
}

bool OrganPanel::reachable(const DisplayObject* o) const {
    Stage* s = stage();
    if (!s || !o) return false;
    std::optional<Rect> b = o->stageBounds();
    if (b) b = b->intersected(Rect{0, 0, kStageWidth, kStageHeight});
    if (!b) return false;
    for (const DisplayObject* hit = s->hitTest(b->centre()); hit; hit = hit->parent())
        if (hit == o) return true;
    return false;
}

void OrganPanel::scrollList(double dy) {
    // Only the open list scrolls, as only the open list drags, and not while it slides.
    if (!table_.listDrag || !cekTitle_ || !navPartCont_ || (slides_[0] && slides_[0]->running())) return;
    if (stage()->dragged() == navPartCont_) return;
    const double top = kListOpenY, end = kListOpenY + *table_.listDrag;
    navPartCont_->setY(std::clamp(navPartCont_->y() + dy, std::min(top, end), std::max(top, end)));
    followMask();
}

void OrganPanel::listWheel(Event& e) { scrollList(e.wheelSteps * content::InfoCard::kWheelStep); }

void OrganPanel::panelKey(Event& e) {
    const bool list = cekTitle_ && table_.listDrag && reachable(navPartCont_);
    switch (e.key) {
        case Key::Up:
            if (list) scrollList(content::InfoCard::kLineStep);
            else return;
            break;
        case Key::Down:
            if (list) scrollList(-content::InfoCard::kLineStep);
            else return;
            break;
        case Key::PageUp:
        case Key::Home:
            if (list) scrollList(-double(*table_.listDrag));
            else return;
            break;
        case Key::PageDown:
        case Key::End:
            if (list) scrollList(double(*table_.listDrag));
            else return;
            break;
        case Key::Left: turnOneFrame(-1); break;
        case Key::Right: turnOneFrame(1); break;
        default: return;
    }
    e.preventDefault();
}

void OrganPanel::turnOneFrame(int direction) {
    if (cekClick_ < 0 || cekClick_ >= table_.size()) return;
    Clip* m = models_[size_t(cekClick_)];
    double w = m ? m->width() : 0;
    if (!m || w <= 0 || !reachable(m)) return;
    // The shortest scrub that moves one frame: a 16-frame turn moves a frame per w / 16 pixels, a
    // 17-frame swing per w / 17; whole pixels, as the scrub measures them.
    const double perFrame = w / (table_.scrub == ScrubRule::Turn16 ? 16.0 : 17.0);
    const int32_t d = direction > 0 ? int32_t(std::ceil(perFrame)) : -int32_t(std::floor(perFrame));
    clickedFrame_ = static_cast<uint32_t>(m->currentFrame());
    scrubBy(*m, d, w);
}

// [SECTION] inspection

std::optional<FieldValue> OrganPanel::field(const std::string& name) const {
    if (name == "cekClick") return FieldValue{static_cast<double>(cekClick_)};
    if (name == "litSentence") return fieldText(readAlong_.lit());
    if (name == "speaking") return FieldValue{readAlong_.speaking()};
    if (name == "cekTitle") return FieldValue{cekTitle_};
    if (auto v = info_.field(name)) return v;
    if (name == "clickedMouseX") return FieldValue{static_cast<double>(clickedMouseX_)};
    if (name == "clickedFrame") return FieldValue{static_cast<double>(clickedFrame_)};
    if (name == "wantedFrame") return FieldValue{static_cast<double>(wantedFrame_)};
    if (name == "myXML") return LoaderXML_.myXML() ? FieldValue{true} : FieldValue{std::monostate{}};
    if (table_.listDrag) {
        if (name == "cekMove") return FieldValue{cekMove_};
        if (name == "clickedMouseY") return FieldValue{static_cast<double>(clickedMouseY_)};
    }
    return std::nullopt;
}

}  // namespace jt::panels
