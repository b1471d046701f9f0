/*
 * Plays sounds on three channels that check boxes mute through the volume. A switch of 1 or 0
 * becomes the volume, which play() gives to a new playback and onToggle() applies to the latest
 * one. kChannels holds what is fixed per channel, states_ what changes.
 */
#include "shell/setting_window.h"

namespace jt::shell {
namespace {

struct ChannelRow {
    Channel channel;
    const char* box;
    const char* switchField;
    int loops;
};

// The music loops "forever": the largest 32-bit signed loop count.
constexpr ChannelRow kChannels[] = {
    {.channel = Channel::Musik, .box = "btnCheckMusik", .switchField = "cekMusik", .loops = 2147483647},
    {.channel = Channel::Efek, .box = "btnCheckEfek", .switchField = "cekEfek", .loops = 0},
    {.channel = Channel::Narator, .box = "btnCheckNarator", .switchField = "cekNarator", .loops = 0},
};

// The enumerator is the index, so kChannels must keep the order of Channel: Narator is 2 and takes
// the third row.
const ChannelRow& rowOf(Channel c) { return kChannels[size_t(c)]; }

}  // namespace

SettingWindow::SettingWindow() {
    for (const ChannelRow& row : kChannels) needChild(state(row.channel).box, row.box);
    needChild(bgItem_, "bgItem");
}

void SettingWindow::setUp() {
    // Check boxes and background react to release only.
    for (const ChannelRow& row : kChannels)
        if (Clip* box = state(row.channel).box) box->on<&SettingWindow::onToggle>(EventType::Release, this);
    for (State& s : states_) {
        s.on = 1;
        s.handle = SoundChannel{};
        s.volume = s.on;
    }
    if (bgItem_) bgItem_->on<&SettingWindow::onBackground>(EventType::Release, this);
}

void SettingWindow::play(Channel channel, const Sound& sound) {
    State& s = state(channel);
    // A channel switched off still starts its sound, at volume 0, so switching it on midway makes
    // the rest audible.
    s.handle = sound.play(0, rowOf(channel).loops, s.volume);
}

void SettingWindow::stop(Channel channel) { state(channel).handle.stop(); }

void SettingWindow::onToggle(Event& e) {
    for (State& s : states_) {
        if (s.box != e.currentTarget) continue;
        s.on = s.on == 0 ? 1 : 0;
        s.volume = s.on;
        s.handle.setVolume(s.volume);
        s.box->playFrom(s.on ? "check" : "uncheck");
    }
}

void SettingWindow::onBackground() { setVisible(false); }

// Answers for the three switch names only; another name gives nullopt.
std::optional<FieldValue> SettingWindow::field(const std::string& name) const {
    for (const ChannelRow& row : kChannels)
        if (name == row.switchField) return FieldValue{double(state(row.channel).on)};
    return std::nullopt;
}

}  // namespace jt::shell
