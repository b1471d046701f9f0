// SDL_mixer playback on SDL's dummy audio driver, which mixes in real time without a sound card.

#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sound_decoder.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <fstream>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace jt::sdl {
namespace {

const std::string kBeep = "tests/sdl/fixtures/beep.mp3";  // 0.15 s
// The fixture's threshold sorts the test narrations into all three kinds. Home at 147 KB is
// decoded whole, PD-SistemBesar at 203 KB start first (over 192 KB but under these 256 KB), and
// AI-Penyakit-Mata is streamed. A replacement file of another size can move a test onto a
// different path without failing to load.
constexpr size_t kShortStreamFrom = 256 * 1024;

// Gives each test a freshly opened device with two channels, so what held() counts comes from that
// test alone. Lines the device logs collect in trace, which lets a test prove that nothing was
// reported as well as that something was.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        MixerDef def{JT_SOURCE_DIR, [this](const std::string& l) { trace.push_back(l); }, 2, 512};
        // Narrations of a few minutes streamed, shorter ones decoded whole when played (start first
        // from 192 KB), as the tests below exercise; the device's own default streams them all.
        def.streamFromBytes = kShortStreamFrom;
        audio = std::make_unique<MixerAudio>(def);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // device that did not open.
        ASSERT_TRUE(audio->open(&why)) << why;
    }
    // Waits in real time (the mixer's thread plays the sound) until a playback has ended.
    bool waitUntilFinished(PlaybackId id) {
        // The wait is bounded: 400 turns of 5 ms are at least 2 s, far beyond the beep's 0.15 s. A
        // playback that never ends therefore gives false instead of hanging the run.
        for (int i = 0; i < 400 && audio->playing(id); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !audio->playing(id);
    }

    std::unique_ptr<MixerAudio> audio;
    std::vector<std::string> trace;
};

// Follows a playback through its states: waiting while the file is out, still waiting once it is
// decoded, playing after update(), then finished.
TEST_F(MixerAudioTest, APlaybackAskedBeforeDecodingStartsWhenTheSoundArrives) {
    SoundId s = audio->load(kBeep);
    // The arguments are the sound, the start in milliseconds, the loop count and the volume. The
    // id is valid at once, though there is nothing to play yet.
    PlaybackId id = audio->play(s, 0, 0, 1);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio->waiting(id));
    // Blocks until the decoding is done but hands nothing over. Keeping this apart from update()
    // lets a test look at the state in between without depending on timing.
    audio->waitForDecoding();
    EXPECT_TRUE(audio->waiting(id)) << "decoded sounds arrive only in update()";
    audio->update();
    EXPECT_FALSE(audio->waiting(id));
    EXPECT_TRUE(audio->playing(id));
    EXPECT_TRUE(waitUntilFinished(id));
    EXPECT_TRUE(trace.empty());
}

// The decoding still arrives in update() after the stop, and must find that its playback is gone
// rather than start it.
TEST_F(MixerAudioTest, APlaybackStoppedBeforeDecodingNeverStarts) {
    SoundId s = audio->load(kBeep);
    PlaybackId id = audio->play(s, 0, 0, 1);
    audio->stop(id);
    audio->waitForDecoding();
    audio->update();
    EXPECT_FALSE(audio->waiting(id));
    EXPECT_FALSE(audio->playing(id));
}

// A handle must name one playback, not the channel it ran on. The first sound has to be over
// before the loops start, or its channel would not be free to be taken again.
TEST_F(MixerAudioTest, AFinishedHandleNeverTouchesTheChannelsNextPlayback) {
    SoundId s = audio->load(kBeep);
    audio->waitForDecoding();
    audio->update();
    PlaybackId done = audio->play(s, 0, 0, 1);
    ASSERT_TRUE(waitUntilFinished(done));
    // With two channels the next playbacks take the one the first had.
    PlaybackId a = audio->play(s, 0, kLoopForever, 0.5);
    PlaybackId b = audio->play(s, 0, kLoopForever, 0.5);
    PlaybackId c = audio->play(s, 0, kLoopForever, 1);  // all busy: a channel is added, none is cut
    // If the old id still reached its channel, these two calls would silence one of the new loops;
    // the volumes read next show that they did not.
    audio->stop(done);
    audio->setVolume(done, 0);
    EXPECT_NEAR(audio->channelVolume(a), 0.5, 0.01);
    EXPECT_NEAR(audio->channelVolume(b), 0.5, 0.01);
    EXPECT_NEAR(audio->channelVolume(c), 1, 0.01);
    audio->setVolume(b, 0.25);
    // SDL_mixer keeps channel volumes in 128 steps, so 0.25 is 32 of them. The tolerance of 0.01
    // is just over one step (about 0.008).
    EXPECT_NEAR(audio->channelVolume(b), 0.25, 0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // longer than the sound: loops go on
    EXPECT_TRUE(audio->playing(a));
    audio->stop(a);
    EXPECT_FALSE(audio->playing(a));
    EXPECT_TRUE(audio->playing(b));
}

// The failure is known only when the read comes back, so play() still gives a nonzero id. update()
// then settles it as neither waiting nor playing, and stopping such an id must do no harm.
TEST_F(MixerAudioTest, AMissingFileIsSilentAndTraced) {
    SoundId s = audio->load("tests/sdl/fixtures/nothing.mp3");
    PlaybackId id = audio->play(s, 0, 0, 1);
    audio->waitForDecoding();
    audio->update();
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(audio->playing(id));
    EXPECT_FALSE(audio->waiting(id));
    audio->stop(id);
    ASSERT_EQ(trace.size(), 1u);
    // rfind with position 0 tests only the start of the line, as the reason after the colon is the
    // system's own wording.
    EXPECT_EQ(trace[0].rfind("sound: cannot load 'tests/sdl/fixtures/nothing.mp3': ", 0), 0u) << trace[0];
}

// The sound has already arrived, so play() decides at once and no update() is needed in between. A
// start at 100 ms lies inside the beep's 0.15 s, one at 5000 ms does not.
TEST_F(MixerAudioTest, AStartPastTheEndPlaysNothing) {
    SoundId s = audio->load(kBeep);
    audio->waitForDecoding();
    audio->update();
    EXPECT_TRUE(audio->playing(audio->play(s, 100, 0, 1)));
    EXPECT_FALSE(audio->playing(audio->play(s, 5000, 0, 1)));
}

// Narrations: long enough to be kept compressed until played.
const std::string kNarrations[] = {"assets/mp3/Home.mp3", "assets/mp3/AI-BMata_0.mp3", "assets/mp3/AI-BMata_1.mp3"};

// Loading keeps only compressed bytes; the first playback brings the decoded copy into being and
// the last one to stop frees it, at once and without an update().
TEST_F(MixerAudioTest, ANarrationIsDecodedOnlyWhilePlayedAndFreedWithItsLastPlayback) {
    std::vector<SoundId> ids;
    // Ten loads over three files: ids 0, 3, 6 and 9 are all Home.mp3. Every load is matched by an
    // unload below, and only then must the count of sounds be back at zero.
    for (int i = 0; i < 10; ++i) ids.push_back(audio->load(kNarrations[i % 3]));
    audio->waitForDecoding();
    audio->update();
    EXPECT_EQ(audio->held().decodedSounds, 0u);
    EXPECT_GT(audio->held().compressedBytes, 0u);
    PlaybackId a = audio->play(ids[0], 0, 0, 1);
    PlaybackId b = audio->play(ids[0], 500, 0, 1);  // a second playback shares the decoded copy
    EXPECT_TRUE(audio->waiting(a));
    audio->waitForDecoding();
    audio->update();
    EXPECT_TRUE(audio->playing(a));
    EXPECT_TRUE(audio->playing(b));
    EXPECT_EQ(audio->held().decodedSounds, 1u);
    audio->stop(a);
    EXPECT_EQ(audio->held().decodedSounds, 1u) << "the other playback still sounds from it";
    audio->stop(b);
    EXPECT_EQ(audio->held().decodedSounds, 0u);
    for (SoundId id : ids) audio->unload(id);
    EXPECT_EQ(audio->held().sounds, 0u);
    EXPECT_EQ(audio->held().compressedBytes, 0u);
}

// Two decodings are out at the end but only one has a playback left. A count of 2 would mean that
// the first one's data was kept with nobody to free it.
TEST_F(MixerAudioTest, AStoppedNarrationStillWaitingForItsDecodingNeverSoundsBesideTheNext) {
    SoundId first = audio->load(kNarrations[0]), second = audio->load(kNarrations[1]);
    audio->waitForDecoding();
    audio->update();
    PlaybackId a = audio->play(first, 0, 0, 1);
    audio->stop(a);  // the narrator channel moves on before the first one is decoded
    PlaybackId b = audio->play(second, 0, 0, 1);
    audio->waitForDecoding();
    audio->update();
    EXPECT_FALSE(audio->playing(a));
    EXPECT_FALSE(audio->waiting(a));
    EXPECT_TRUE(audio->playing(b));
    EXPECT_EQ(audio->held().decodedSounds, 1u) << "the cancelled decoding is freed on arrival";
}

// The sound is held by its Sound objects and by its playback. When the block ends both Sound
// objects are gone, so the playback alone keeps the data until stop() releases it.
TEST_F(MixerAudioTest, APlaybackOutlivesItsSoundAndTakesItsDataWithIt) {
    PlaybackId id = 0;
    {
        Sound narration(*audio, kNarrations[0]);
        Sound copy = narration;  // copies share one loaded sound
        audio->waitForDecoding();
        audio->update();
        // Only the number is carried out of the block; the object play() returned ends with this
        // statement, and the playback must go on without it.
        id = copy.play().id();
    }
    EXPECT_TRUE(audio->waiting(id)) << "playbacks belong to the device, not to the Sound";
    audio->waitForDecoding();
    audio->update();
    EXPECT_TRUE(audio->playing(id));
    EXPECT_EQ(audio->held().sounds, 1u);
    audio->stop(id);
    MixerAudio::Held h = audio->held();
    EXPECT_EQ(h.sounds, 0u);
    EXPECT_EQ(h.compressedBytes + h.decodedBytes, 0u);
}

// Playing is expected straight after play(), with no second waitForDecoding() and update(), which
// a narration decoded whole would need. The unload in the middle checks that the stream holds on
// to its compressed bytes until it is stopped.
TEST_F(MixerAudioTest, ALongNarrationIsStreamedAsItPlaysNeverDecodedWhole) {
    SoundId s = audio->load("assets/mp3/AI-Penyakit-Mata.mp3");  // three minutes: 33 MB decoded
    audio->waitForDecoding();
    audio->update();
    PlaybackId id = audio->play(s, 0, 0, 0.5);
    EXPECT_TRUE(audio->playing(id)) << "a stream starts at once";
    EXPECT_FALSE(audio->waiting(id));
    EXPECT_NEAR(audio->channelVolume(id), 0.5, 0.01);
    audio->setVolume(id, 0.25);
    EXPECT_NEAR(audio->channelVolume(id), 0.25, 0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the sound card's thread decodes it
    EXPECT_TRUE(audio->playing(id));
    MixerAudio::Held h = audio->held();
    EXPECT_EQ(h.decodedSounds, 0u);
    audio->unload(s);
    EXPECT_TRUE(audio->playing(id)) << "it keeps its file while it plays";
    audio->stop(id);
    EXPECT_FALSE(audio->playing(id));
    h = audio->held();
    EXPECT_EQ(h.sounds, 0u);
    EXPECT_EQ(h.compressedBytes + h.decodedBytes, 0u);
}

// By default every narration played from its start is streamed, a short one too: nothing decoded whole
// is held while it plays, and it sounds at once.
TEST(MixerAudioDefaults, EveryNarrationPlayedFromItsStartIsStreamed) {
    if (!canStreamMp3()) GTEST_SKIP() << "no MP3 streaming in this build";
    // Made here rather than by the fixture, because the fixture lowers streamFromBytes to its own
    // value and this test is about the default.
    MixerAudio audio(MixerDef{JT_SOURCE_DIR, {}, 2, 512});
    std::string why;
    ASSERT_TRUE(audio.open(&why)) << why;
    for (const char* path : {"assets/mp3/Home.mp3", "assets/mp3/PD-SistemBesar.mp3"}) {  // 147 and 203 KB
        SCOPED_TRACE(path);
        SoundId s = audio.load(path);
        audio.waitForDecoding();
        audio.update();
        PlaybackId id = audio.play(s, 0, 0, 1);
        EXPECT_TRUE(audio.playing(id)) << "a stream starts at once";
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // Lets any whole decoding that play() might have asked for arrive first; without this the
        // count of 0 below could merely mean that it was not there yet.
        audio.waitForDecoding();
        audio.update();
        EXPECT_TRUE(audio.playing(id));
        // 150 ms have passed, and asking for only 50 leaves room for the mixer to start late and
        // to work in blocks.
        EXPECT_GT(audio.position(id), 50) << "its position follows what is mixed (the read-along's clock)";
        EXPECT_EQ(audio.held().decodedSounds, 0u);
        PlaybackId later = audio.play(s, 1000, 0, 1);  // from elsewhere than its start: decoded whole
        audio.waitForDecoding();
        audio.update();
        EXPECT_TRUE(audio.playing(later));
        EXPECT_EQ(audio.held().decodedSounds, 1u);
        audio.stop(id);
        audio.stop(later);
        audio.unload(s);
        audio.update();
        EXPECT_EQ(audio.held().sounds, 0u);
    }
}

// The 100 ms played are far short of the 48 s round, so this covers the start of a looping stream
// only; going back for another round is tested on Mp3Stream below.
TEST_F(MixerAudioTest, TheLoopingMusicIsStreamedNeverDecodedWhole) {
    SoundId s = audio->load("assets/mp3/_BGM.mp3");  // 48 s: 8.5 MB decoded
    audio->waitForDecoding();
    audio->update();
    PlaybackId id = audio->play(s, 0, kLoopForever, 1);
    EXPECT_TRUE(audio->playing(id)) << "a stream starts at once";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(audio->playing(id));
    EXPECT_EQ(audio->held().decodedSounds, 0u);
    audio->stop(id);
    EXPECT_FALSE(audio->playing(id));
}

// Works on the stream directly, without a device or its thread, so the bytes depend on no timing
// and two rounds can be compared exactly.
TEST(Mp3StreamRounds, ARewoundStreamPlaysTheSameRoundAgain) {
    if (!canStreamMp3()) GTEST_SKIP() << "no MP3 streaming in this build";
    std::ifstream in(std::string(JT_SOURCE_DIR) + "/" + kBeep, std::ios::binary);
    auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto stream = Mp3Stream::open(bytes, DeviceFormat{44100, AUDIO_S16SYS, 2});
    ASSERT_TRUE(stream);
    // Mixes one whole round, 512 frames at a time. A frame is 4 bytes: two channels of 16 bits.
    // The limit of 1000 blocks, about 11.6 s of sound, ends the loop even if the stream never
    // reports its end.
    auto round = [&] {
        std::vector<uint8_t> out;
        for (int block = 0; block < 1000; ++block) {
            std::vector<uint8_t> buf(512 * 4, 0);
            int mixed = -1;
            bool more = stream->mixInto(buf.data(), 512, 128, &mixed);
            // Only the frames really mixed are kept, and before the end is looked at, because the
            // last block may be partly filled.
            out.insert(out.end(), buf.begin(), buf.begin() + mixed * 4);
            if (!more) break;
        }
        return out;
    };
    std::vector<uint8_t> first = round();
    // 0.1 s is 4410 frames or 17640 bytes, a floor below the roughly 26460 bytes that 0.15 s would
    // take.
    EXPECT_GT(first.size(), size_t(44100 / 10 * 4)) << "0.15 s of sound";
    ASSERT_TRUE(stream->rewind());
    EXPECT_EQ(stream->mixedFrames(), 0u);
    EXPECT_EQ(round(), first);
}

// The store's lifetimes: whatever order a Sound's unload, a playback's stop and the decoding's
// arrival come in, nothing is reached after it is freed and nothing is kept once all three are done.
struct LifetimeCase {
    // Also becomes the end of the gtest name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string path;
    double startMs;                   // above 0: decoded whole, never from its start or streamed
    std::vector<std::string> before;  // done while the decoding is out
    std::vector<std::string> after;   // done once it has arrived
};

// gtest finds this by argument lookup, so it must stay in the namespace of LifetimeCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << c.name; }

class MixerAudioLifetime : public MixerAudioTest, public ::testing::WithParamInterface<LifetimeCase> {};

// Runs one order of steps around the arrival of the decoding. HeadFirstUnloadedWhileWaiting, for
// instance, plays, unloads, lets the data arrive and then stops. The closing unload and stop are
// repeated for every case, so they also check that a release done twice is not counted twice.
TEST_P(MixerAudioLifetime, NothingIsReachedAfterItsReleaseAndNothingIsKept) {
    const LifetimeCase& c = GetParam();
    SoundId s = audio->load(c.path);
    audio->waitForDecoding();
    audio->update();
    // No update() follows before the first steps run, so whatever play() asked to be decoded has
    // not arrived yet. A streamed case has nothing out and is already playing.
    PlaybackId id = audio->play(s, c.startMs, 0, 1);
    // FAIL() returns from this lambda only: a misspelt step marks the test failed, but the
    // remaining steps still run.
    auto act = [&](const std::string& what) {
        if (what == "unload") audio->unload(s);
        else if (what == "stop") audio->stop(id);
        else if (what == "update") audio->update();
        else FAIL() << "unknown step " << what;
    };
    for (const auto& step : c.before) act(step);
    audio->waitForDecoding();
    audio->update();
    for (const auto& step : c.after) act(step);
    audio->update();
    audio->unload(s);  // once more: a second unload is harmless
    audio->stop(id);
    audio->update();
    EXPECT_FALSE(audio->playing(id));
    EXPECT_FALSE(audio->waiting(id));
    MixerAudio::Held h = audio->held();
    EXPECT_EQ(h.sounds, 0u);
    EXPECT_EQ(h.compressedBytes + h.decodedBytes, 0u);
    EXPECT_TRUE(trace.empty());
}

// PD-SistemBesar is long enough to be decoded start first, short enough not to be streamed.
const LifetimeCase kLifetimeCases[] = {
    {"HeadFirstStoppedThenUnloaded", "assets/mp3/PD-SistemBesar.mp3", 0, {"stop", "unload"}, {}},
    {"HeadFirstUnloadedThenStopped", "assets/mp3/PD-SistemBesar.mp3", 0, {"unload", "stop"}, {}},
    {"HeadFirstUnloadedTwiceThenStopped", "assets/mp3/PD-SistemBesar.mp3", 0, {"unload", "unload", "stop"}, {}},
    {"HeadFirstUnloadedWhileWaiting", "assets/mp3/PD-SistemBesar.mp3", 0, {"unload"}, {"stop"}},
    {"HeadFirstStoppedWhileWaiting", "assets/mp3/PD-SistemBesar.mp3", 0, {"stop"}, {"unload"}},
    {"HeadFirstStoppedWhileSounding", "assets/mp3/PD-SistemBesar.mp3", 0, {}, {"stop", "unload"}},
    {"HeadFirstUnloadedWhileSounding", "assets/mp3/PD-SistemBesar.mp3", 0, {}, {"unload", "update", "stop"}},
    {"WholeStoppedThenUnloaded", "assets/mp3/Home.mp3", 500, {"stop", "unload"}, {}},
    {"WholeUnloadedThenStopped", "assets/mp3/Home.mp3", 500, {"unload", "stop"}, {}},
    {"WholeUnloadedTwice", "assets/mp3/Home.mp3", 500, {"unload", "unload"}, {"stop"}},
    {"StreamedUnloadedThenStopped", "assets/mp3/AI-Penyakit-Mata.mp3", 0, {"unload", "update", "stop"}, {}},
    {"StreamedStoppedThenUnloaded", "assets/mp3/AI-Penyakit-Mata.mp3", 0, {"stop", "unload"}, {}},
    {"StreamedUnloadedTwice", "assets/mp3/AI-Penyakit-Mata.mp3", 0, {"unload", "unload"}, {"update", "stop"}},
};

// The last argument names each case after its name field instead of its index, so that a failing
// order can be read from the report and picked with a filter.
INSTANTIATE_TEST_SUITE_P(Orders, MixerAudioLifetime, ::testing::ValuesIn(kLifetimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The waiting playback has its own hold on the sound. The second unload must not take that hold
// away, or the playback would have nothing to start from when the read arrives.
TEST_F(MixerAudioTest, AShortSoundUnloadedTwiceWhileItsReadIsOutIsForgotten) {
    SoundId s = audio->load(kBeep);
    PlaybackId id = audio->play(s, 0, 0, 1);
    audio->unload(s);
    audio->unload(s);
    audio->waitForDecoding();
    audio->update();
    EXPECT_TRUE(audio->playing(id)) << "a playback asked for before the unload still sounds";
    audio->stop(id);
    audio->update();
    EXPECT_EQ(audio->held().sounds, 0u);
    EXPECT_FALSE(audio->playing(audio->play(s, 0, 0, 1))) << "an unloaded id plays nothing";
}

// Positions come from what the mixer has mixed, so a pause holds them where the sound stopped.
class MixerAudioPosition : public MixerAudioTest, public ::testing::WithParamInterface<const char*> {};

// Samples the position while playing, paused and resumed, for each kind of playback. The second
// wait and update bring in the data of the kinds that are decoded when played; a stream has
// started already.
TEST_P(MixerAudioPosition, FollowsWhatIsMixedAndHoldsWhilePaused) {
    SoundId s = audio->load(GetParam());
    audio->waitForDecoding();
    audio->update();
    PlaybackId id = audio->play(s, 0, 0, 1);
    audio->waitForDecoding();
    audio->update();
    ASSERT_TRUE(audio->playing(id));
    auto after = [&](int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return audio->position(id);
    };
    double first = after(150);
    EXPECT_GT(first, 50);
    EXPECT_LT(first, 1000);
    audio->pauseAll();
    double held = after(30);  // what was in the device's buffer is done
    EXPECT_DOUBLE_EQ(after(200), held) << "nothing is mixed while paused";
    EXPECT_TRUE(audio->playing(id)) << "a paused playback is not over";
    // The beep is fully decoded and has arrived when its position is read, so the pause alone is
    // what keeps it at 0.
    PlaybackId later = audio->play(audio->load(kBeep), 0, 0, 1);
    audio->waitForDecoding();
    audio->update();
    EXPECT_DOUBLE_EQ(after(100), held);
    EXPECT_DOUBLE_EQ(audio->position(later), 0) << "one started while paused waits for the resume";
    audio->resumeAll();
    double resumed = after(150);
    // Playing must go on from the held place: a playback begun again from its start would read
    // only about 150 ms here.
    EXPECT_GT(resumed, held + 50);
    EXPECT_LT(resumed, held + 1000);
    // The 150 ms since the resume must stay below the beep's length, about 0.2 s decoded, as a
    // playback that is over has the position -1.
    EXPECT_GT(audio->position(later), 0);
    audio->stop(id);
    EXPECT_DOUBLE_EQ(audio->position(id), -1);
}

// PD-SistemBesar is decoded start first, AI-Penyakit-Mata streamed, Home decoded whole.
INSTANTIATE_TEST_SUITE_P(Kinds, MixerAudioPosition,
                         ::testing::Values("assets/mp3/PD-SistemBesar.mp3", "assets/mp3/AI-Penyakit-Mata.mp3",
                                           "assets/mp3/Home.mp3"));

// After 700 ms the fourth round is about 100 ms in. A position that added up the rounds would read
// near 700 and break the limit of 300.
TEST_F(MixerAudioTest, ALoopingPlaybacksPositionCountsFromTheStartOfItsRound) {
    SoundId s = audio->load(kBeep);
    audio->waitForDecoding();
    audio->update();
    PlaybackId id = audio->play(s, 0, kLoopForever, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // about three rounds of 0.2 s decoded
    double at = audio->position(id);
    EXPECT_GE(at, 0);
    EXPECT_LT(at, 300);
    EXPECT_DOUBLE_EQ(audio->position(audio->play(s, 5000, 0, 1)), -1) << "past the end: idle at once";
}

TEST(MixerAudioWithoutThreads, ReadsAndDecodesInUpdate) {
    MixerDef def{JT_SOURCE_DIR, {}, 2, 512};
    // With no worker threads update() does the reading and decoding itself, on the caller's
    // thread, so the sound gets no further unless update() is called.
    def.workers = 0;
    MixerAudio audio(def);
    std::string why;
    ASSERT_TRUE(audio.open(&why)) << why;
    PlaybackId id = audio.play(audio.load(kBeep), 0, 0, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    audio.update();  // the read (a short sound is decoded with it)
    audio.update();
    EXPECT_TRUE(audio.playing(id));
}

// Turns round the fixture's order, where open() comes first, and so makes its own device. The load
// and the playback are kept from before open() and go through without being asked for again.
TEST(MixerAudioOpening, LoadsAndPlaybacksAskedBeforeTheDeviceOpensWaitForIt) {
    MixerAudio audio(MixerDef{JT_SOURCE_DIR, {}, 2, 512});
    PlaybackId id = audio.play(audio.load(kBeep), 0, 0, 1);
    EXPECT_TRUE(audio.waiting(id));
    std::string why;
    ASSERT_TRUE(audio.open(&why)) << why;
    audio.waitForDecoding();
    audio.update();
    EXPECT_TRUE(audio.playing(id));
}

}  // namespace
}  // namespace jt::sdl
