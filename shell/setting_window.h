#pragma once
// The settings window: owner of the three audio channels (music, effects, narrator) and their switches.

#include <array>
#include <cstdint>

#include "engine/sound.h"
#include "screen/screen.h"

namespace jt::shell {

enum class Channel { Musik, Efek, Narator };

/// Needs no link: the main stage plays through it.
class SettingWindow : public screen::Screen {
public:
    SettingWindow();

    /// Plays a sound on a channel: from position 0 with the channel's loop count and volume setting;
    /// the new handle replaces the stored one (the previous playback is not stopped).
    void play(Channel channel, const Sound& sound);
    /// Stops the playback of the channel's stored handle; safe before anything has played.
    void stop(Channel channel);
    /// The channel's switch: 1 on, 0 off.
    int32_t switchOf(Channel channel) const { return state(channel).on; }
    /// The handle of the channel's latest playback.
    const SoundChannel& handleOf(Channel channel) const { return state(channel).handle; }

    std::optional<FieldValue> field(const std::string& name) const override;

private:
    struct State {
        int32_t on = 1;       // cekMusik, cekEfek, cekNarator
        SoundChannel handle;  // soundCMusik, soundCEfek, soundCNarator
        double volume = 1;    // soundTMusik, soundTEfek, soundTNarator
        Clip* box = nullptr;  // btnCheckMusik, btnCheckEfek, btnCheckNarator
    };
    State& state(Channel c) { return states_[size_t(c)]; }
    const State& state(Channel c) const { return states_[size_t(c)]; }

    void setUp() override;
    void onToggle(Event& e);
    void onBackground();

    std::array<State, 3> states_;
    Clip* bgItem_ = nullptr;
};

}  // namespace jt::shell
