/*
 * Covers the one rewarded video that the primary network owns. Each load names its unit, a show
 * uses up the loaded video, and the way the video ends decides whether a reward comes before the
 * closed event. Calls only post events, which reach the seen list when a frame drains the queue,
 * so several calls made between two frames are reported together in posting order.
 */
#include "ad_test_fixture.h"

namespace rl::ads::test {
namespace {

class RewardBasedVideoTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        tokens.push_back(video.onLoaded([this] { seen.push_back("loaded"); }));
        tokens.push_back(video.onFailedToLoad([this](const std::string& m) { noteFailure(m); }));
        tokens.push_back(video.onOpened([this] { seen.push_back("opened"); }));
        tokens.push_back(video.onStarted([this] { seen.push_back("started"); }));
        tokens.push_back(video.onRewarded([this](const Reward& r) {
            seen.push_back("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        }));
        tokens.push_back(video.onClosed([this] { seen.push_back("closed"); }));
    }
    // Returns with the video on screen and the events of the show still queued, since no frame
    // runs after it. A caller that wants them out of the way must run a frame and clear the list.
    void loadAndShow() {
        video.load({}, "video-unit");
        runFor(0.5);
        seen.clear();
        video.show();
    }

    // Bound to the network's own object. The base fixture is built first, so the network already
    // exists here, and each test gets a new fixture with counts starting from zero.
    RewardBasedVideo& video = primary.rewardBasedVideo();
    std::vector<Connection> tokens;
};

TEST_F(RewardBasedVideoTest, TheNetworkHasOneSharedVideo) {
    EXPECT_EQ(&primary.rewardBasedVideo(), &video);
    EXPECT_TRUE(video.unitId().empty());
    video.load({}, "a");
    video.load({}, "b");
    EXPECT_EQ(video.unitId(), "b");
    EXPECT_EQ(video.loads(), 2);
}

TEST_F(RewardBasedVideoTest, AShowReportsOpenedThenStartedInTheNextEventStep) {
    loadAndShow();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(video.isLoaded());
    EXPECT_EQ(video.shows(), 1);
    EXPECT_EQ(simulation.adOnScreen()->kind, FullScreenAdKind::RewardedVideo);
    EXPECT_EQ(simulation.adOnScreen()->unitId, "video-unit");
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "started"}));
}

TEST_F(RewardBasedVideoTest, WatchedToTheEndItReportsRewardedThenClosed) {
    simulation.setLatency(0.0);
    // The fixture's simulation was given no settings, so the expected reward is taken from default
    // ones; a change of the default reward does not break this test.
    AdSimulationSettings settings;
    loadAndShow();
    frame();
    seen.clear();
    simulation.watch();
    EXPECT_TRUE(seen.empty());
    frame();
    const std::string reward =
        "rewarded " + settings.reward.type + " " + std::to_string(static_cast<int>(settings.reward.amount));
    EXPECT_EQ(seen, (std::vector<std::string>{reward, "closed"}));
}

TEST_F(RewardBasedVideoTest, ClosedEarlyItReportsOnlyClosed) {
    loadAndShow();
    // Closes before any frame has run, so all three events wait in the queue and arrive in one
    // step, still in order.
    simulation.close();
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "started", "closed"}));
}

TEST_F(RewardBasedVideoTest, AVideoThatIsNotLoadedIsNotShown) {
    video.load({}, "video-unit");
    // Still loading: the single frame below is far shorter than the load, so neither a loaded nor
    // an opened event may appear.
    video.show();
    frame();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(video.shows(), 0);
    EXPECT_EQ(video.showCalls(), 1);
    EXPECT_FALSE(simulation.adOnScreen().has_value());
}

TEST_F(RewardBasedVideoTest, WithFillOffEveryLoadReportsNoFillAndNothingEverShows) {
    simulation.setFill(false);
    for (int attempt = 0; attempt < 3; ++attempt) {
        video.load({}, "video-unit");
        runFor(0.5);
        video.show();
    }
    // Delivers anything the third show might have posted, which would otherwise go unnoticed. The
    // three failures were already reported inside the loop.
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>(3, "failed: No fill")));
    EXPECT_EQ(video.shows(), 0);
}

TEST_F(RewardBasedVideoTest, ReloadingFromTheClosedHandlerBringsTheNextVideo) {
    tokens.push_back(video.onClosed([this] { video.load({}, video.unitId()); }));
    loadAndShow();
    simulation.watch();
    frame();
    EXPECT_EQ(video.loads(), 2);
    EXPECT_FALSE(video.isLoaded());
    runFor(0.5);
    EXPECT_TRUE(video.isLoaded());
    // Only the last entry is checked, because the list also holds the events of the first video
    // from opened to closed.
    EXPECT_EQ(seen.back(), "loaded");
}

TEST_F(RewardBasedVideoTest, DetachingBetweenTheShowAndTheEventStepSilencesTheRest) {
    loadAndShow();
    // Opened and started are already queued at this point and the watch adds more. None may
    // arrive, so attachment has to count at delivery and not at posting.
    tokens.clear();
    simulation.watch();
    frame();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace rl::ads::test
