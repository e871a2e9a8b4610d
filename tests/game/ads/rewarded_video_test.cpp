/*
 * Drives the rewarded video through the scene's operations, called by name, and a simulated ad
 * network, then checks the log, the stored score and the menu flag. The fixture requests one video
 * and waits for it, so each test starts with a loaded video and one load already counted.
 * Simulation commands such as watch and close are followed by a frame, in which the game's
 * handlers run. The benefit flags are static and shared with the game code: a test sets one before
 * the reward, and the reward's routing reads and clears it.
 */
#include "ads_scene_test.h"

#include "game/level/game_manager.h"
#include "game/menu/main_menu.h"

namespace game::test {
namespace {

class RewardedVideoTest : public AdsSceneTest {
protected:
    RewardedVideoTest() {
        addAdsScene("Ads");
        engine.loadScene("Ads");
        callOp("RequestRewardBasedVideo", {"video-unit"});
        // Long enough for the load to finish, which watchOne asserts before it shows the video.
        runFor(0.6);
    }
    rl::ads::RewardBasedVideo& video() { return *facade().rewardBasedVideo; }
    // Shows the loaded video and plays it to its end (reward, then close); the next one loads.
    void watchOne() {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(video().isLoaded());
        callOp("ShowRewardedVidADS");
        frame();
        simulation.watch();
        frame();
        // The close handler has asked for the next video; this wait lets it load so that watchOne
        // can be called again.
        runFor(0.6);
    }
};

TEST_F(RewardedVideoTest, EachEventIsHandledOncePerViewingAfterManyReloads) {
    // More requests, as further start-ups would make: the handlers stay attached once.
    callOp("RequestRewardBasedVideo", {"video-unit"});
    runFor(0.6);
    // The requests made so far have logged their own loads; subtracting them leaves the three
    // reloads.
    const long loadedBefore = logCount("HandleRewardBasedVideoLoaded event received.");
    for (int i = 0; i < 3; ++i) {
        // Set anew for each viewing, because a paid reward clears it: 3 x 250 = 750.
        MainMenu::showrewardedboolselection = true;
        watchOne();
    }
    EXPECT_EQ(logCount("HandleRewardBasedVideoOpened event received"), 3);
    EXPECT_EQ(logCount("HandleRewardBasedVideoStarted event received"), 3);
    EXPECT_EQ(logCount("HandleRewardBasedVideoClosed event received"), 3);
    EXPECT_EQ(logCount("HandleRewardBasedVideoLoaded event received.") - loadedBefore, 3)
        << "one reload per close";
    EXPECT_EQ(store.getInt("TOTALSCORE"), 750) << "one routing per reward";
    EXPECT_EQ(video().unitId(), "video-unit");
    EXPECT_EQ(facade().rewardedVideoID, "video-unit");
}

TEST_F(RewardedVideoTest, AFailedLoadIsLoggedWithTheNetworksMessageAndNotRetried) {
    simulation.setFill(false);
    callOp("RequestRewardBasedVideo", {"video-unit"});
    runFor(2.0);
    EXPECT_EQ(logCount("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
    // The fixture's load plus this one; a retry within the two seconds would make it 3.
    EXPECT_EQ(video().loads(), 2);
    MainMenu::showrewardedboolselection = true;
    callOp("ShowRewardedVidADS");  // nothing loaded: nothing happens, the flag waits
    EXPECT_EQ(video().showCalls(), 0);
    EXPECT_TRUE(MainMenu::showrewardedboolselection);
}

TEST_F(RewardedVideoTest, ShowAdMobVideoRequestsAgainWhenNothingIsLoaded) {
    MainMenu::showrewardedboolselection = true;
    callOp("ShowAdMobVideo");
    EXPECT_EQ(video().shows(), 1);
    simulation.close();  // closed early: no reward
    frame();
    EXPECT_EQ(video().loads(), 2) << "the closed handler asked for the next video";
    callOp("ShowAdMobVideo");  // still loading
    // The fixture's load, the close handler's, and one from this call, which found nothing ready.
    EXPECT_EQ(video().loads(), 3);
    EXPECT_EQ(video().shows(), 1);
    EXPECT_TRUE(MainMenu::showrewardedboolselection) << "an early close pays nothing";
    EXPECT_EQ(store.getInt("TOTALSCORE"), 0);
}

TEST_F(RewardedVideoTest, ShowAdMobVideoIsNotGuarded) {
    simulation.failNext();
    EXPECT_THROW(callOp("ShowAdMobVideo"), std::runtime_error);
    // Armed again because the first throw used up the failure; this operation catches the
    // exception and logs it.
    simulation.failNext();
    EXPECT_NO_THROW(callOp("ShowRewardedVidADS"));
    EXPECT_EQ(logCount("Exception: simulated ad network failure in rewarded video show (AdsManager)"), 1);
}

TEST_F(RewardedVideoTest, TheMenuBenefitComesFirstAndClearsOnlyItsOwnFlag) {
    store.setInt("TOTALSCORE", 40);
    MainMenu::showrewardedboolselection = true;
    GameManager::vehiclefallfailbool = true;
    GameManager::vehiclefueloutfailbool = true;
    watchOne();
    // 40 + 250: one benefit is paid although three flags are set.
    EXPECT_EQ(store.getInt("TOTALSCORE"), 290);
    EXPECT_FALSE(MainMenu::showrewardedboolselection);
    EXPECT_TRUE(GameManager::vehiclefallfailbool) << "the level benefit waits for the next reward";
    EXPECT_TRUE(GameManager::vehiclefueloutfailbool);
}

TEST_F(RewardedVideoTest, ARewardWithNoFlagSetPaysNothing) {
    watchOne();
    // Asking for the key, not its value, also catches a stored zero.
    EXPECT_FALSE(store.hasKey("TOTALSCORE"));
}

struct FinishCase {
    const char* placement;
    rl::ads::ShowResult result;
    bool pays;
};

// The placement must match in case too: rewardedvideo pays nothing even when finished.
TEST_F(RewardedVideoTest, TheSecondaryFinishPaysOnlyAFinishedRewardedVideo) {
    const FinishCase cases[] = {
        {"rewardedVideo", rl::ads::ShowResult::Finished, true},
        {"rewardedVideo", rl::ads::ShowResult::Skipped, false},
        {"rewardedVideo", rl::ads::ShowResult::Failed, false},
        {"rewardedvideo", rl::ads::ShowResult::Finished, false},
        {"video", rl::ads::ShowResult::Finished, false},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + std::string(rl::ads::showResultName(c.result)));
        // Score and flag are reset because a paying case leaves 250 and a cleared flag behind.
        store.setInt("TOTALSCORE", 0);
        MainMenu::showrewardedboolselection = true;
        simulation.secondaryFinish(c.placement, c.result);
        frame();
        EXPECT_EQ(store.getInt("TOTALSCORE"), c.pays ? 250 : 0);
        EXPECT_EQ(MainMenu::showrewardedboolselection, !c.pays);
    }
}

}  // namespace
}  // namespace game::test
