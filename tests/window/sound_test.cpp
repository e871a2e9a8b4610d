// The synthesized clips, the mixer that plays them and the tracker that follows the scene's sound
// sources into it.

#include "app/window/audio_mixer.h"
#include "app/window/audio_output.h"
#include "app/window/clip_synth.h"
#include "app/window/sound_tracker.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

namespace rl::app {
namespace {

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

TEST(ClipSynth, EveryNamedClipSoundsForItsLengthWithoutClicks) {
    const std::pair<const char*, double> clips[] = {
        {"coin", 0.25},   {"star", 0.6},      {"checkpoint", 0.5}, {"magnet", 0.6},
        {"fuelcan", 0.5}, {"explosion", 1.6}, {"finish", 2.5},     {"starreveal", 0.4},
        {"click", 0.1},   {"lowfuel", 1.2},   {"counting", 1.0},   {"claim", 0.8},
    };
    std::vector<std::vector<float>> made;
    for (const auto& [name, seconds] : clips) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(knownClip(name));
        const std::vector<float> s = synthesizeClip(name, seconds, 8000);
        EXPECT_EQ(s.size(), static_cast<std::size_t>(seconds * 8000));
        EXPECT_GT(peak(s), 0.05f);
        EXPECT_LE(peak(s), 1.0f);
        EXPECT_NEAR(s.front(), 0.0f, 1e-3);  // it starts and ends at rest, so it can loop
        EXPECT_NEAR(s.back(), 0.0f, 1e-2);
        for (const auto& other : made) EXPECT_NE(other, s);
        made.push_back(s);
    }
    EXPECT_FALSE(knownClip("whistle"));
    EXPECT_GT(peak(synthesizeClip("whistle", 0.3, 8000)), 0.05f);  // an unknown name still beeps
    EXPECT_EQ(synthesizeClip("coin", 0.25, 8000), synthesizeClip("coin", 0.25, 8000));
}

Samples ramp(std::size_t n) {
    auto v = std::make_shared<std::vector<float>>(n);
    for (std::size_t i = 0; i < n; ++i) (*v)[i] = 0.1f * static_cast<float>(i + 1);
    return v;
}

TEST(AudioMixer, MixesVoicesAtTheirGainAndEndsOrLoopsThem) {
    AudioMixer mixer(1000);
    mixer.start(1, ramp(3), false, 0.5f);
    mixer.start(2, ramp(2), true, 1.0f, 1);
    std::vector<float> out(10);
    mixer.mix(out.data(), 5);
    // Voice 1: 0.05 0.10 0.15 then silent; voice 2 from its second sample: 0.2 0.1 0.2 0.1 0.2.
    const float expected[5] = {0.25f, 0.2f, 0.35f, 0.1f, 0.2f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6) << i;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);  // the same on both sides
    }
    EXPECT_FALSE(mixer.playing(1));  // played out
    EXPECT_TRUE(mixer.playing(2));
    mixer.setGain(2, 0.0f);
    mixer.mix(out.data(), 5);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    mixer.stop(2);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    // Starting past the end of a one-shot plays nothing.
    mixer.start(3, ramp(3), false, 1.0f, 10);
    EXPECT_FALSE(mixer.playing(3));
}

TEST(AudioMixer, TheEngineNoteSoundsOnlyWithGain) {
    AudioMixer mixer(8000);
    std::vector<float> out(2 * 4000);
    DriveSound engine;
    engine.engineRpm = 3000.0f;
    engine.engineLoad = 0.5f;
    mixer.setDriveSound(engine);
    mixer.mix(out.data(), 4000);
    EXPECT_EQ(peak(out), 0.0f);
    engine.engineGain = 0.5f;
    mixer.setDriveSound(engine);
    mixer.mix(out.data(), 4000);
    EXPECT_GT(peak(out), 0.2f);
}

class TrackerTest : public ::testing::Test {
protected:
    SoundSource& source(const char* clip, double seconds, bool loop = false) {
        GameObject& o = engine.createObject(clip);
        auto& s = o.addComponent<SoundSource>();
        s.clip = SoundClip{clip, seconds};
        s.loop = loop;
        return s;
    }
    Engine engine;
    AudioMixer mixer{8000};
    ClipLibrary clips{8000};
    SoundTracker tracker{mixer, clips, 8000};
};

TEST_F(TrackerTest, StartsOnEachPlayStopsWhenItEndsAndFollowsTheListener) {
    SoundSource& coin = source("coin", 0.25);
    SoundSource& alarm = source("lowfuel", 1.2, true);
    tracker.update(engine);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    coin.play();
    alarm.play();
    engine.setListenerVolume(0.5f);
    tracker.update(engine);
    EXPECT_EQ(mixer.voiceCount(), 2u);
    std::vector<float> out(2 * 200);
    mixer.mix(out.data(), 200);
    EXPECT_LE(peak(out),
              0.5f * (peak(*clips.clip("coin", 0.25)) + peak(*clips.clip("lowfuel", 1.2))) + 1e-5f);
    EXPECT_GT(peak(out), 0.0f);

    alarm.stop();
    tracker.update(engine);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    // A second play of the coin restarts it: still one voice for it.
    engine.runFrame(0.1);
    coin.play();
    tracker.update(engine);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    // Muted: it keeps playing, silently.
    engine.setListenerVolume(0.0f);
    tracker.update(engine);
    mixer.mix(out.data(), 200);
    EXPECT_EQ(peak(out), 0.0f);
}

TEST_F(TrackerTest, ASourceThatGoesStopsItsSound) {
    SoundSource& alarm = source("lowfuel", 1.2, true);
    alarm.play();
    tracker.update(engine);
    ASSERT_EQ(mixer.voiceCount(), 1u);
    alarm.gameObject().setActive(false);  // hidden: not playing any more
    tracker.update(engine);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    alarm.gameObject().setActive(true);
    alarm.play();
    tracker.update(engine);
    ASSERT_EQ(mixer.voiceCount(), 1u);
    engine.destroy(alarm.gameObject());
    engine.runFrame(0.0);
    tracker.update(engine);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(tracker.trackedSources(), 0u);
}

// The device opens on a thread of its own. Whatever the machine has, the answer comes once the
// opening is over; an open device pulls the mixer's voices through; and a front end thrown away
// while its device is still opening waits for it rather than leaving it to a freed object.
TEST(AudioOutput, OpensOnItsOwnThreadAndThenPlaysTheMixerOrStaysSilent) {
    struct Case {
        const char* driver;
        bool available;
        const char* description;  // its start
    };
    const Case cases[] = {{"dummy", true, "sound on dummy"}, {"no-such-driver", false, "no sound"}};
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = before ? before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        { AudioOutput dropped; }  // gone while opening
        AudioOutput out;
        EXPECT_EQ(out.available(), c.available);
        EXPECT_EQ(out.description().rfind(c.description, 0), 0u) << out.description();
        auto clip =
            std::make_shared<const std::vector<float>>(synthesizeClip("click", 0.05, out.sampleRate()));
        out.mixer().start(1, clip, false, 1.0f);
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(c.available ? 3000 : 300);
        while (out.mixer().playing(1) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Played to its end by the device, or left waiting where there is none.
        EXPECT_EQ(out.mixer().playing(1), !c.available);
    }
    if (before)
        ::setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace rl::app
