// Loads, fill, the stack of ads on screen, failures on demand: the simulation shared by both networks.

#include "ad_test_fixture.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace rl::ads::test {
namespace {

using AdSimulationTest = AdTest;

// Walks each load to one frame before it is due, then takes the last frame apart to separate the
// change of state from its event. With 0.25 seconds at 50 fps, 12 frames reach 0.24 and the 13th
// reaches 0.26. A latency of zero still waits for the next frame.
TEST_F(AdSimulationTest, ALoadCompletesInTheFirstFrameThatReachesItsLatency) {
    struct Case {
        double latency;
        double fps;
        int framesToLoad;
    };
    // Frame times are sums of 1/fps: 30 steps of 1/60 fall just short of 0.5 in binary.
    const Case cases[] = {{0.5, 60, 30}, {0.0, 60, 1}, {0.25, 50, 13}, {1.0, 30, 30}, {0.1, 1000, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "latency " << c.latency << " at " << c.fps << " fps");
        simulation.setLatency(c.latency);
        auto ad = primary.createInterstitial("unit");
        int loadedEvents = 0;
        Connection token = ad->onLoaded([&] { ++loadedEvents; });
        ad->load({});
        // Counts from 1, so it runs one frame fewer than the case names, and none at all when that
        // is 1.
        for (int i = 1; i < c.framesToLoad; ++i) frame(1.0 / c.fps);
        EXPECT_FALSE(ad->isLoaded());
        EXPECT_EQ(loadedEvents, 0);

        clock += 1.0 / c.fps;
        simulation.update();
        EXPECT_TRUE(ad->isLoaded());
        EXPECT_EQ(loadedEvents, 0) << "delivered only by the event step";
        events.drain();
        EXPECT_EQ(loadedEvents, 1);
    }
}

// The early load is due at 0.5 seconds and the late one at 2.0. Fill is still on when the first
// answer comes and off by the second, so only the late load fails.
TEST_F(AdSimulationTest, LatencyIsTakenAtTheRequestAndFillWhenTheAnswerComes) {
    auto early = primary.createInterstitial("early");
    early->load({});
    simulation.setLatency(2.0);  // does not stretch the load already on its way
    auto late = primary.createInterstitial("late");
    late->load({});
    runFor(0.5);
    EXPECT_TRUE(early->isLoaded());
    EXPECT_FALSE(late->isLoaded());

    std::string failure;
    // Attached after the load was requested; it still hears the failure, which comes only with the
    // answer.
    Connection token = late->onFailedToLoad([&](const std::string& message) { failure = message; });
    simulation.setFill(false);
    runFor(1.5);
    EXPECT_FALSE(late->isLoaded());
    EXPECT_EQ(failure, "No fill");
}

// The due times are 0.3, 0.1 and 0.1 seconds: the earlier ones go first, and the two equal ones
// keep the order of their requests. The handlers are attached slowest first, so that order cannot
// explain the result.
TEST_F(AdSimulationTest, LoadsCompleteInTheOrderTheyFallDue) {
    simulation.setLatency(0.3);
    auto slow = primary.createInterstitial("slow");
    slow->load({});
    simulation.setLatency(0.1);
    auto fast = primary.createInterstitial("fast");
    fast->load({});
    auto alsoFast = primary.createInterstitial("also fast");
    alsoFast->load({});
    Connection a = slow->onLoaded([&] { seen.push_back("slow"); });
    Connection b = fast->onLoaded([&] { seen.push_back("fast"); });
    Connection c = alsoFast->onLoaded([&] { seen.push_back("also fast"); });
    frame(1.0);  // all three due in one frame
    EXPECT_EQ(seen, (std::vector<std::string>{"fast", "also fast", "slow"}));
}

// Puts a video over an interstitial. The list runs from the oldest ad to the newest, and watch and
// close act on the newest, so the first command takes the video and the second the interstitial
// beneath it.
TEST_F(AdSimulationTest, TheNewestAdOnScreenIsTheOneWatchedOrClosed) {
    simulation.setLatency(0.0);
    auto interstitial = primary.createInterstitial("inter");
    auto& video = primary.rewardBasedVideo();
    interstitial->load({});
    video.load({}, "video");
    frame();
    Connection a = interstitial->onClosed([&] { seen.push_back("interstitial closed"); });
    Connection b = video.onRewarded([&](const Reward&) { seen.push_back("video rewarded"); });
    Connection c = video.onClosed([&] { seen.push_back("video closed"); });

    interstitial->show();
    frame(0.5);
    video.show();
    frame(0.25);
    auto stack = simulation.adsOnScreen();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].kind, FullScreenAdKind::Interstitial);
    // 0.5 seconds alone and 0.25 under the video.
    EXPECT_DOUBLE_EQ(stack[0].secondsOnScreen, 0.75);
    EXPECT_EQ(stack[1].kind, FullScreenAdKind::RewardedVideo);
    EXPECT_EQ(stack[1].unitId, "video");
    EXPECT_DOUBLE_EQ(simulation.adOnScreen()->secondsOnScreen, 0.25);

    simulation.watch();
    EXPECT_EQ(simulation.adOnScreen()->kind, FullScreenAdKind::Interstitial) << "off the screen at once";
    simulation.close();
    EXPECT_FALSE(simulation.adOnScreen().has_value());
    EXPECT_TRUE(seen.empty()) << "nothing inside the commands";
    frame();
    // Events keep the order of the commands, and within a watched video the reward comes before
    // the close, so a handler for the close can count on the reward having been told.
    EXPECT_EQ(seen, (std::vector<std::string>{"video rewarded", "video closed", "interstitial closed"}));
}

TEST_F(AdSimulationTest, WatchOrCloseWithNothingOnScreenLeavesANoteAndNothingElse) {
    for (auto command : {&AdSimulation::watch, &AdSimulation::close}) {
        // Cleared in each round, or the note left by watch would also satisfy the check for close.
        Log::clearCapture();
        EXPECT_NO_THROW((simulation.*command)());
        EXPECT_EQ(events.pending(), 0u);
        EXPECT_TRUE(Log::contains("with no ad on screen"));
    }
}

TEST_F(AdSimulationTest, FailNextThrowsFromTheNextShowOfAnyKindOnceAndChangesNothing) {
    simulation.setLatency(0.0);
    simulation.setSecondaryReady(true);
    secondary.initialize("game", true);
    auto banner = primary.createBanner("banner", kStandardBanner, AdPosition::Top);
    // A new banner is already visible, so without this its shown check would be true before any
    // show.
    banner->hide();
    auto interstitial = primary.createInterstitial("inter");
    interstitial->load({});
    primary.rewardBasedVideo().load({}, "video");
    frame();
    events.clear();

    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {"banner", [&] { banner->show(); }, [&] { return banner->visible(); }},
        {"interstitial", [&] { interstitial->show(); }, [&] { return interstitial->shows() == 1; }},
        {"rewarded video", [&] { primary.rewardBasedVideo().show(); },
         [&] { return primary.rewardBasedVideo().shows() == 1; }},
        {"secondary", [&] { secondary.show(); }, [&] { return secondary.shows() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured anew in each round, because the shows that succeeded in earlier rounds stay on
        // screen.
        const auto onScreen = simulation.adsOnScreen().size();
        const auto posted = events.pending();
        simulation.failNext();
        // The failure is a flag, not a count: two calls still give one throw, and the plain show
        // below must succeed.
        simulation.failNext();  // still one failure
        EXPECT_THROW(c.show(), std::runtime_error);
        EXPECT_FALSE(simulation.failNextPending());
        EXPECT_FALSE(c.shown());
        EXPECT_EQ(simulation.adsOnScreen().size(), onScreen);
        EXPECT_EQ(events.pending(), posted);
        // Also proves that the failed attempt did not use up the loaded ad.
        EXPECT_NO_THROW(c.show());
        EXPECT_TRUE(c.shown());
    }
}

// Only a show takes the pending failure, so one armed before a hide stays for the next show.
TEST_F(AdSimulationTest, HideIsNotAShowAndDoesNotTakeTheFailure) {
    auto banner = primary.createBanner("banner", kStandardBanner, AdPosition::Top);
    simulation.failNext();
    EXPECT_NO_THROW(banner->hide());
    EXPECT_TRUE(simulation.failNextPending());
}

TEST_F(AdSimulationTest, VisibleBannersAreListedInCreationOrderWithWhetherTheyHaveAnAd) {
    auto top = primary.createBanner("top", kFullBanner, AdPosition::TopRight);
    auto bottom = primary.createBanner("bottom", kMediumRectangle, AdPosition::BottomLeft);
    auto list = simulation.visibleBanners();
    ASSERT_EQ(list.size(), 2u) << "a new view is visible, as in the real SDKs";
    EXPECT_EQ(list[0].unitId, "top");
    EXPECT_EQ(list[0].size, kFullBanner);
    EXPECT_EQ(list[0].position, AdPosition::TopRight);
    EXPECT_EQ(list[1].unitId, "bottom");
    EXPECT_FALSE(list[0].loaded);

    top->load({});
    top->hide();
    // Loading goes on while the banner is hidden: it becomes loaded, yet only the bottom one is
    // listed.
    runFor(0.5);
    EXPECT_TRUE(top->isLoaded());
    EXPECT_EQ(simulation.visibleBanners().size(), 1u);
    top->show();
    // A second show adds no second entry, and the banner returns to its place by creation, not to
    // the end.
    top->show();
    list = simulation.visibleBanners();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].loaded);

    // The network keeps a view on screen after its creator lets go of it.
    bottom.reset();
    EXPECT_EQ(simulation.visibleBanners().size(), 2u);
}

TEST_F(AdSimulationTest, WithFillOffBannersAreCreatedShownAndHiddenButNeverLoad) {
    simulation.setFill(false);
    auto banner = primary.createBanner("banner", kStandardBanner, AdPosition::Bottom);
    banner->load({});
    banner->hide();
    // Well past the half second of latency, so the unfilled answer has come before the banner is
    // shown.
    runFor(2.0);
    banner->show();
    EXPECT_TRUE(banner->visible());
    EXPECT_FALSE(banner->isLoaded());
    // Counts requests, not successes, hence 1 for a banner that has no ad.
    EXPECT_EQ(banner->loads(), 1);
    ASSERT_EQ(simulation.visibleBanners().size(), 1u);
    EXPECT_FALSE(simulation.visibleBanners()[0].loaded);
}

// Drops an ad at two moments: while its load is under way, and after its loaded event was posted
// but not delivered. The connection token outlives the ad both times, and the one counter must
// stay at zero throughout.
TEST_F(AdSimulationTest, AnAdDroppedBeforeItsLoadOrEventsIsNeverTouchedAgain) {
    auto ad = primary.createInterstitial("dropped");
    int calls = 0;
    Connection token = ad->onLoaded([&] { ++calls; });
    ad->load({});
    ad.reset();
    runFor(1.0);
    EXPECT_EQ(simulation.pendingLoads(), 0u);

    ad = primary.createInterstitial("dropped after its load");
    token = ad->onLoaded([&] { ++calls; });
    ad->load({});
    // Stops a frame short of the latency, so the load completes in the separate update below and
    // its event is still waiting when the ad goes.
    runFor(0.5 - 1.0 / 60.0);
    clock += 1.0;
    simulation.update();  // loaded event posted
    ad.reset();
    events.drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(AdSimulationTest, BadSettingsAreRefusedWithAClearError) {
    EXPECT_THROW(simulation.setLatency(-0.1), std::invalid_argument);
    // NaN compares false with everything, so a plain test for less than zero would let it through.
    EXPECT_THROW(simulation.setLatency(std::nan("")), std::invalid_argument);
    // The refused values left the setting as it was.
    EXPECT_DOUBLE_EQ(simulation.settings().latency, 0.5);
    EXPECT_THROW(AdSimulation(events, nullptr), std::invalid_argument);
    AdSimulationSettings negative;
    negative.latency = -1.0;
    // Settings passed at construction are held to the same rule as setLatency.
    EXPECT_THROW(AdSimulation(
                     events, [] { return 0.0; }, negative),
                 std::invalid_argument);
}

}  // namespace
}  // namespace rl::ads::test
