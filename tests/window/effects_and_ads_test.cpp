// Particles of the scene's effects, where the simulated ads go, and the small helpers around the
// window: its remembered size, screenshots, the frame counter.

#include "app/window/ad_layout.h"
#include "app/window/frame_stats.h"
#include "app/window/particle_field.h"
#include "app/window/screenshot_file.h"
#include "app/window/window_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>
#include <filesystem>

namespace rl::app {
namespace {

// Steps a particle field over a bare engine, and checks ad placement and timing, window settings,
// screenshots and the frame counter by their results. The particle tests build effects as engine
// objects, advance the field by hand and count what lives in it; no window is opened. The settings
// and screenshot tests work on real files in a scratch folder, and there the order of calls
// matters, since later steps read what earlier ones wrote.
class ParticleTest : public ::testing::Test {
protected:
    // Each call makes an object of its own, so two effects of one kind are two separate emitters.
    // The engine keeps the object; the caller only borrows the reference.
    ParticleEffect& effect(const char* kind) {
        GameObject& o = engine.createObject(kind);
        auto& fx = o.addComponent<ParticleEffect>();
        fx.effect = kind;
        return fx;
    }
    // Time adds up over calls, as the field is not reset. The small margin keeps rounding in t
    // from adding a step: 0.3 seconds is 18 steps of 1/60.
    std::size_t countAfter(double seconds, double step = 1.0 / 60) {
        for (double t = 0.0; t < seconds - 1e-9; t += step) field.update(engine, step);
        return field.particles().size();
    }
    Engine engine;
    ParticleField field;
};

TEST_F(ParticleTest, ABurstBurstsOnceAndFades) {
    ParticleEffect& sparkle = effect("sparkle");
    field.update(engine, 1.0 / 60);
    const std::size_t burst = field.particles().size();
    EXPECT_GT(burst, 10u);
    for (const Particle& p : field.particles()) EXPECT_TRUE(p.glow);
    EXPECT_LE(countAfter(0.3), burst);  // nothing new
    EXPECT_EQ(countAfter(1.5), 0u);
    // Shown again, it bursts again.
    sparkle.gameObject().setActive(false);
    // This step runs while the effect is hidden, so the field gets an update without it before it
    // is shown again.
    field.update(engine, 0.1);
    sparkle.gameObject().setActive(true);
    field.update(engine, 1.0 / 60);
    // The first burst had died out by now, so an equal count means a whole new burst and no
    // leftovers.
    EXPECT_EQ(field.particles().size(), burst);
}

TEST_F(ParticleTest, SmokeThickensWithSpeedAndFreezesWithTheGame) {
    ParticleEffect& standing = effect("smoke");
    ParticleEffect& moving = effect("smoke");
    moving.startColor = Color(1, 0, 0, 1);
    for (int i = 0; i < 60; ++i) {
        moving.gameObject().setPosition(Vec3(0.25f * static_cast<float>(i), 0, 0));  // 15 m/s
        field.update(engine, 1.0 / 60);
    }
    std::size_t red = 0, grey = 0;
    // The moving effect's start colour has no green and the standing one keeps its default, so
    // green alone tells whose puff it is.
    for (const Particle& p : field.particles()) (p.color.g == 0.0f ? red : grey) += 1;
    EXPECT_GT(red, 3 * grey);
    // Without this the ratio above would also hold if standing smoke gave off nothing at all.
    EXPECT_GT(grey, 0u);
    // Frozen behind a panel: nothing ages, nothing is added.
    const auto before = field.particles();
    // The copy taken above is a value, not a reference, so this update cannot change what it is
    // compared with.
    field.update(engine, 0.0);
    ASSERT_EQ(field.particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(field.particles()[i].age, before[i].age);
    (void)standing;
}

TEST_F(ParticleTest, HiddenOrDisabledEffectsEmitNothingAndOneEffectIsCapped) {
    ParticleEffect& off = effect("smoke");
    off.setEnabled(false);
    ParticleEffect& hidden = effect("fireworks");
    hidden.gameObject().setActive(false);
    EXPECT_EQ(countAfter(1.0), 0u);
    ParticleEffect& flood = effect("glitter");
    // At this rate 0.2 seconds would bring about 20000 particles, so the count can only stop at
    // the cap. The other two effects are still off, so all those counted belong to this one.
    flood.rate = 100000.0f;
    EXPECT_EQ(countAfter(0.2), ParticleField::kMaxPerEffect);
    off.setEnabled(true);
    EXPECT_GT(countAfter(0.5), ParticleField::kMaxPerEffect);  // the cap is per effect
}

TEST(ParticleEyeFade, APuffFadesOutAsItComesWithinAFewOfItsSizesOfTheEye) {
    struct Case {
        float distance, size, low, high;
    };
    for (const Case& c : {Case{0.5f, 1.0f, 0.0f, 0.0f},  // at the lens: not drawn
                          Case{2.0f, 1.0f, 0.0f, 0.0f},  // within a size and a metre
                          Case{3.5f, 1.0f, 0.3f, 0.7f},  // on the way out
                          Case{5.0f, 1.0f, 1.0f, 1.0f},  // far enough: whole
                          Case{5.0f, 2.6f, 0.0f, 0.3f},  // a big puff fades further out
                          Case{40.0f, 2.6f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, " << c.size << " m across");
        const float f = eyeFade(c.distance, c.size);
        EXPECT_GE(f, c.low);
        EXPECT_LE(f, c.high);
    }
    // Steps out from the eye to 11.75 in quarters; the fade may stay level but never drop as the
    // distance grows.
    float last = 0.0f;
    for (float d = 0.0f; d < 12.0f; d += 0.25f) {
        EXPECT_GE(eyeFade(d, 1.5f), last);
        last = eyeFade(d, 1.5f);
    }
}

TEST(AdLayout, BannersSitAtTheirAnchorsInDensityIndependentUnits) {
    struct Case {
        ads::AdPosition at;
        Vec2 min;
    };
    // The corners follow from a 1280 x 720 canvas and a 640 x 100 banner: right is 1280 - 640 =
    // 640, bottom 720 - 100 = 620, and the middle is half of each, 320 and 310.
    const Case cases[] = {
        {ads::AdPosition::Top, {320, 0}},        {ads::AdPosition::Bottom, {320, 620}},
        {ads::AdPosition::TopLeft, {0, 0}},      {ads::AdPosition::TopRight, {640, 0}},
        {ads::AdPosition::BottomLeft, {0, 620}}, {ads::AdPosition::BottomRight, {640, 620}},
        {ads::AdPosition::Center, {320, 310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ads::adPositionName(c.at)));
        ads::VisibleBanner b;
        b.size = ads::kStandardBanner;
        b.position = c.at;
        const CanvasRect r = bannerRect(b);
        EXPECT_EQ(r.min, c.min);
        EXPECT_EQ(r.size(), Vec2(640, 100));  // 320 x 50 dp
    }
}

TEST(AdLayout, AFullScreenAdCountsDownThenMayBeWatchedToTheEnd) {
    ads::OnScreenAd ad;
    ad.kind = ads::FullScreenAdKind::RewardedVideo;
    ad.secondsOnScreen = 3.0;
    // Taken from adPlaySeconds rather than a fixed number, so the play time can change without
    // touching this check.
    EXPECT_DOUBLE_EQ(fullScreenAdState(ad).secondsLeft, adPlaySeconds(ad.kind) - 3.0);
    EXPECT_FALSE(fullScreenAdState(ad).finished);
    ad.secondsOnScreen = 60.0;
    EXPECT_TRUE(fullScreenAdState(ad).finished);
    // Long past the end the countdown rests at zero and does not go negative.
    EXPECT_EQ(fullScreenAdState(ad).secondsLeft, 0.0);
    EXPECT_LT(adPlaySeconds(ads::FullScreenAdKind::Interstitial),
              adPlaySeconds(ads::FullScreenAdKind::RewardedVideo));
}

class FolderTest : public ::testing::Test {
protected:
    // Must be declared before dir, which is initialised from its path.
    rl::test::TempDir scratch{"rl-window"};
    std::filesystem::path dir = scratch.path();
};

TEST_F(FolderTest, FlagsWinAndAreRememberedWithoutThemTheFileDecides) {
    {
        services::Settings settings(services::Settings::fileIn(dir));
        settings.load();
        Options none;
        const WindowSettings first = resolveWindowSettings(none, settings);
        EXPECT_EQ(first.width, 1280);
        EXPECT_FALSE(first.fullscreen);
        EXPECT_FALSE(std::filesystem::exists(settings.filePath()));  // nothing to remember yet
        Options flags;
        flags.fullscreen = true;
        flags.screenWidth = 1600;
        flags.screenHeight = 900;
        // Resolving with flags also saves them: the reader further down gets them from the file
        // through a Settings object of its own.
        const WindowSettings w = resolveWindowSettings(flags, settings);
        EXPECT_TRUE(w.fullscreen);
        EXPECT_EQ(w.width, 1600);
    }
    services::Settings again(services::Settings::fileIn(dir));
    again.load();
    const WindowSettings w = resolveWindowSettings(Options{}, again);
    EXPECT_TRUE(w.fullscreen);
    EXPECT_EQ(w.width, 1600);
    EXPECT_EQ(w.height, 900);
    Options windowed;
    windowed.fullscreen = false;
    // An explicit false differs from a flag not given: it overrides the stored true and is saved
    // in its place, which is why the last check finds fullscreen off.
    EXPECT_FALSE(resolveWindowSettings(windowed, again).fullscreen);
    rememberWindowSize(again, 100, 100);  // too small to be a choice
    rememberWindowSize(again, 1024, 600);
    services::Settings third(services::Settings::fileIn(dir));
    third.load();
    EXPECT_EQ(third.getInt("windowWidth"), 1024);
    EXPECT_FALSE(third.getBool("fullscreen"));
}

TEST_F(FolderTest, ScreenshotsAreReadablePngsUnderNamesNotYetTaken) {
    Pixels p;
    p.width = 3;
    p.height = 2;
    // The red value runs 0, 40, up to 200, so no two pixels are alike and swapped rows or columns
    // would show.
    for (int i = 0; i < 6; ++i) p.rgba.insert(p.rgba.end(), {std::uint8_t(i * 40), 7, 200, 255});
    const auto file = dir / "sub" / "shot.png";
    ASSERT_EQ(writePng(file, p), "");
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_TRUE(std::equal(p.rgba.begin(), p.rgba.end(), data));
    stbi_image_free(data);
    EXPECT_NE(writePng(dir / "empty.png", Pixels{}), "");

    // One fixed time for both names, so that they would clash.
    const std::time_t when = 1798000000;
    const auto first = screenshotPath(dir, when);
    EXPECT_EQ(first.extension(), ".png");
    EXPECT_EQ(first.filename().string().rfind("ridgeline-", 0), 0u);
    // The file has to be on disk before the next name is asked for, as that is what makes the name
    // taken.
    ASSERT_EQ(writePng(first, p), "");
    const auto second = screenshotPath(dir, when);
    EXPECT_NE(second, first);
    EXPECT_NE(second.string().find("-2.png"), std::string::npos);
}

TEST(FrameStats, AveragesOverTheLastHalfSecond) {
    FrameStats stats;
    for (int i = 0; i < 60; ++i) stats.add(0.1);  // slow frames first
    // The slow frames last 6 seconds and these one second, twice the window, so no slow frame may
    // still count. An average over all 120 would be about 17 frames a second.
    for (int i = 0; i < 60; ++i) stats.add(1.0 / 60);
    EXPECT_NEAR(stats.framesPerSecond(), 60.0, 1.0);
    EXPECT_NEAR(stats.averageMilliseconds(), 16.7, 0.2);
}

}  // namespace
}  // namespace rl::app
