#include "ads_scene_test.h"

#include <stdexcept>

namespace game::test {
namespace {

class StartUpTest : public AdsSceneTest {
protected:
    StartUpTest() {
        addAdsScene("Start", true);
        addAdsScene("StartAgain", true);
        addAdsScene("StartUpFirst", true, true);
        addEmptyScene("Other");
        engine.addScene("StartUpOnly",
                        [](rl::Engine& e) { e.createObject("Boot").addComponent<AllAdsInitialize>(); });
    }
    AllAdsInitialize& startUp() {
        return *static_cast<AllAdsInitialize*>(engine.findLive(AllAdsInitialize::classInfo()));
    }
    void callStartUp(const std::string& name) {
        const rl::OperationInfo* op = AllAdsInitialize::classInfo().findOperation(name);
        ASSERT_NE(op, nullptr) << "AllAdsInitialize registers no operation " << name;
        op->call(static_cast<rl::Component*>(&startUp()), {});
    }
};

TEST_F(StartUpTest, TheFirstCreationMakesEveryPlacementOnceBeforeTheNetworkStarts) {
    engine.loadScene("Start");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    const std::vector<std::string> expected = {"banner ridgeline-banner-big-1",
                                               "banner ridgeline-banner-big-2",
                                               "banner ridgeline-banner-normal-1",
                                               "banner ridgeline-banner-normal-2",
                                               "banner ridgeline-native-1",
                                               "banner ridgeline-native-2",
                                               "banner ridgeline-rectangle-1",
                                               "banner ridgeline-rectangle-2",
                                               "interstitial ridgeline-interstitial-1",
                                               "interstitial ridgeline-interstitial-2",
                                               "interstitial ridgeline-interstitial-3",
                                               "interstitial ridgeline-interstitial-4",
                                               "interstitial ridgeline-interstitial-5",
                                               "rewarded video",
                                               "initialize ridgeline-app"};
    EXPECT_EQ(primary.calls, expected);
    EXPECT_FALSE(AllAdsInitialize::initializeOnce);
    EXPECT_TRUE(AllAdsFunctions::BannerAtLeft);
    // Each identifier reaches its own placement.
    EXPECT_EQ(banner("bannerViewRectanglePause")->unitId(), "ridgeline-banner-normal-1");
    EXPECT_EQ(banner("bannerViewRectangleQuit")->unitId(), "ridgeline-banner-normal-2");
    EXPECT_EQ(banner("bannerViewRectangleWinLose")->unitId(), "ridgeline-native-1");
    EXPECT_EQ(banner("bannerNative")->unitId(), "ridgeline-native-2");
    EXPECT_EQ(banner("bannerNativeExtra")->unitId(), "ridgeline-rectangle-1");
    EXPECT_EQ(banner("bannerSmartCustom")->unitId(), "ridgeline-rectangle-2");
    EXPECT_EQ(banner("bannerSmartCustomRight"), nullptr) << "nothing in the game creates the ninth placement";
    EXPECT_EQ(facade().rewardBasedVideo->loads(), 1);
    EXPECT_EQ(facade().rewardBasedVideo->unitId(), "ridgeline-rewarded-video");
    EXPECT_EQ(secondary.initializations(), 1);
    EXPECT_EQ(secondary.gameId(), "ridgeline-secondary-game");
    EXPECT_EQ(push.initializedCount(), 1);
    EXPECT_EQ(push.appId(), "ridgeline-push");
    EXPECT_EQ(push.inFocusDisplaying(), rl::services::InFocusDisplay::Notification);
}

TEST_F(StartUpTest, ALaterCreationSkipsThePlacementsButStartsTheNetworksAgain) {
    engine.loadScene("Start");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    frame();
    AllAdsFunctions::BannerAtLeft = false;  // so that a second set would show
    engine.setTimeScale(0.0001f);           // as a frozen level leaves it
    engine.loadScene("Other");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    primary.calls.clear();
    engine.loadScene("StartAgain");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    EXPECT_EQ(primary.calls, std::vector<std::string>{"initialize ridgeline-app"});
    EXPECT_FALSE(AllAdsFunctions::BannerAtLeft);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(push.initializedCount(), 2);
    EXPECT_EQ(secondary.initializations(), 1);
    for (const char* field : {"bannerView", "interstitialExtra3"})
        EXPECT_EQ(AllAdsFunctions::creations(field), 1);
}

TEST_F(StartUpTest, TheSameFacadeServesWhicheverOfTheTwoIsCreatedFirst) {
    engine.loadScene("StartUpFirst");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    frame();
    EXPECT_EQ(engine.componentsOf(AllAdsFunctions::classInfo()).size(), 1u)
        << "the facade did not remove itself";
    EXPECT_TRUE(facade().gameObject().persistent());
    EXPECT_EQ(secondary.listenerCount(), 1u);
    EXPECT_NE(banner("bannerView"), nullptr);
}

TEST_F(StartUpTest, InitVidaddLeavesARunningSecondaryNetworkAlone) {
    engine.loadScene("Start");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    startUp().InitVidadd("another-game");
    EXPECT_EQ(secondary.initializations(), 1);
    EXPECT_EQ(secondary.gameId(), "ridgeline-secondary-game");
}

TEST_F(StartUpTest, WithoutAFacadeTheCreationStopsAtTheFirstLookupForGood) {
    // The failure ends the creation step (logged); the game goes on.
    rl::Log::clearCapture();
    engine.loadScene("StartUpOnly");
    EXPECT_TRUE(rl::Log::contains("Exception:"));
    EXPECT_FALSE(AllAdsInitialize::initializeOnce);
    EXPECT_EQ(primary.initializations(), 0);
    EXPECT_EQ(push.initializedCount(), 0);
    primary.calls.clear();
    engine.loadScene("Start");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    EXPECT_EQ(primary.calls, std::vector<std::string>{"initialize ridgeline-app"})
        << "no later creation makes them";
}

TEST_F(StartUpTest, ServiceHandlersOnlyLogAndLeaveWithTheirBehaviour) {
    engine.loadScene("Start");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    frame();
    frame();
    EXPECT_EQ(logCount("dependencies"), 0) << "an available service logs nothing";
    EXPECT_EQ(messaging.tokenHandlerCount(), 1u);

    messaging.injectToken("secret-token-123");
    messaging.injectMessage({"/topics/news", {}});
    push.injectOpened({"n-1", "Title", "Body", ""});
    frame();
    EXPECT_EQ(logCount("Received a registration token"), 1);
    EXPECT_EQ(logCount("secret-token-123"), 0) << "the token is never logged";
    EXPECT_EQ(logCount("Received a new message from: /topics/news"), 1);
    EXPECT_EQ(logCount("Push notification opened: " +
                       rl::services::NotificationOpenResult{"n-1", "Title", "Body", ""}.toString()),
              1);

    // A start-up behaviour of a later scene attaches its own handlers, and they go with it.
    engine.loadScene("StartUpOnly");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    frame();
    EXPECT_EQ(messaging.messageHandlerCount(), 2u);
    engine.loadScene("Other");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    EXPECT_EQ(messaging.messageHandlerCount(), 1u);
    EXPECT_EQ(messaging.tokenHandlerCount(), 1u);
    messaging.injectMessage({"/topics/late", {}});
    frame();
    EXPECT_EQ(logCount("Received a new message from: /topics/late"), 1);
}

struct ForwardCase {
    const char* operation;
    const char* banner;  // the placement it shows or hides
    bool visible;
};

TEST_F(StartUpTest, EachBannerForwardReachesItsPlacement) {
    const ForwardCase cases[] = {
        {"shownormalbanner1", "bannerViewRectanglePause", true},
        {"hidenormalbanner1", "bannerViewRectanglePause", false},
        {"shownormalbanner2", "bannerViewRectangleQuit", true},
        {"hidenormalbanner2", "bannerViewRectangleQuit", false},
        {"shownative1", "bannerViewRectangleWinLose", true},
        {"hidenative1", "bannerViewRectangleWinLose", false},
        {"shownative2", "bannerNative", true},
        {"hidenative2", "bannerNative", false},
        {"showbigbanner1", "bannerView", true},
        {"hidebigbanner1", "bannerView", false},
        {"showbigbanner2", "bannerViewRectangle", true},
        {"hidebigbanner2", "bannerViewRectangle", false},
        {"showrectangle1", "bannerNativeExtra", true},
        {"hiderectangle1", "bannerNativeExtra", false},
        {"showrectangle2", "bannerSmartCustom", true},
        {"hiderectangle2", "bannerSmartCustom", false},
    };
    engine.loadScene("Start");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    const std::vector<std::string> all = {"bannerView",
                                          "bannerViewRectangle",
                                          "bannerViewRectangleQuit",
                                          "bannerViewRectanglePause",
                                          "bannerViewRectangleWinLose",
                                          "bannerNative",
                                          "bannerNativeExtra",
                                          "bannerSmartCustom"};
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.operation);
        callStartUp(c.operation);
        for (const std::string& name : all)
            EXPECT_EQ(banner(name)->visible(), name == c.banner && c.visible) << name;
    }
}

TEST_F(StartUpTest, EachInterstitialAndVideoForwardReachesItsAd) {
    engine.loadScene("Start");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    runFor(0.6);
    const char* fields[] = {"interstitial", "interstitialExtra", "interstitialExtra1", "interstitialExtra2",
                            "interstitialExtra3"};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        callStartUp("showinterstitial" + std::to_string(n));
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(interstitialAd(fields[k - 1])->shows(), k <= n ? 1 : 0);
    }
    callStartUp("showvidrewardedvideo");
    EXPECT_EQ(facade().rewardBasedVideo->shows(), 1);
    callStartUp("showadmobrewardedvideo");  // none loaded now: asks for the next
    EXPECT_EQ(facade().rewardBasedVideo->loads(), 2);

    facade().showAdmobInsterstitial = true;
    facade().showAdmobInsterstitialExtra = true;
    callStartUp("hideInterstitial");
    EXPECT_FALSE(facade().showAdmobInsterstitial);
    EXPECT_TRUE(facade().showAdmobInsterstitialExtra);
}

}  // namespace
}  // namespace game::test
