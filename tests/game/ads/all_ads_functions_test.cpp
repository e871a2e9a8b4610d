/*
 * Drives the ad facade mainly through its registered operation and field names, then checks the
 * simulated networks, the captured log and the preference store. The fixture loads a scene holding
 * one facade; tables pair operations with the fields that hold their ads, and loops run the same
 * steps for each row. Loads and network events complete only as frames run, so the tests run
 * frames where a result needs them and leave them out where it must be immediate. A failing show
 * is caught inside the facade, so it has to be looked for in the log.
 */
#include "ads_scene_test.h"

#include "game/level/game_manager.h"
#include "game/menu/main_menu.h"

#include <stdexcept>

namespace game::test {
namespace {

using rl::ads::AdPosition;

class FacadeTest : public AdsSceneTest {
protected:
    // "Other" has no facade and "AdsAgain" builds a second one, which is what the survival test
    // needs. This first load takes effect at once, so a test can use the facade without running a
    // frame.
    FacadeTest() {
        addAdsScene("Ads");
        addEmptyScene("Other");
        addAdsScene("AdsAgain");
        engine.loadScene("Ads");
    }
    // All five interstitials created and their first loads completed.
    void createInterstitials() {
        for (int n = 1; n <= 5; ++n)
            callOp("initAdmobInterstitial" + std::to_string(n), {"unit-" + std::to_string(n)});
        // 0.6 seconds is 36 frames, enough for the simulated loads to complete. Each ad then has
        // one load behind it and nothing pending.
        runFor(0.6);
    }
};

// ---- the one facade ----

TEST_F(FacadeTest, FacadeSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    AllAdsFunctions* first = &facade();
    EXPECT_EQ(AllAdsFunctions::_instance.get(), first);
    EXPECT_TRUE(first->gameObject().persistent());
    EXPECT_EQ(secondary.listenerCount(), 1u);

    // This scene creates no facade, so the one found afterwards can only be the persistent object
    // from "Ads".
    engine.loadScene("Other");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    EXPECT_EQ(&facade(), first);

    engine.loadScene("AdsAgain");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    EXPECT_EQ(engine.componentsOf(AllAdsFunctions::classInfo()).size(), 2u)
        << "the copy goes at the frame's end";
    // The copy registered and left again at once: it never hears a network event.
    EXPECT_EQ(secondary.listenerCount(), 1u);
    // The second facade is still counted until this frame ends; only then does the count drop from
    // 2 to 1.
    frame();
    EXPECT_EQ(engine.componentsOf(AllAdsFunctions::classInfo()).size(), 1u);
    EXPECT_EQ(&facade(), first);

    // The first facade still routes the secondary network's finish, exactly once.
    MainMenu::showrewardedboolselection = true;
    // The finish is only queued here; the event step of the next frame delivers it to the facade.
    simulation.secondaryFinish("rewardedVideo", rl::ads::ShowResult::Finished);
    frame();
    // The store starts empty in a fresh folder, so 250 is the whole score after one finish.
    EXPECT_EQ(store.getInt("TOTALSCORE"), 250);
}

TEST_F(FacadeTest, InstanceWithoutAnyFacadeRaisesToTheCaller) {
    engine.shutdown();  // the persistent facade goes too
    engine.loadScene("Other");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    EXPECT_THROW(AllAdsFunctions::Instance(engine), std::runtime_error);
}

// ---- banner placements ----

struct PlacementCase {
    const char* create;
    const char* field;
    int width, height;
    // Expected position when BannerAtLeft is true. When it is false the test expects TopRight for
    // all the rows.
    AdPosition atLeft;
};

// The field names do not follow the operation names: initAdmobBannerNormal1, for example, fills
// bannerViewRectanglePause. Pair them by this table, not by their wording.
const PlacementCase kPlacements[] = {
    {"initAdmobBannerBig1", "bannerView", 468, 60, AdPosition::TopRight},
    {"initAdmobBannerBig2", "bannerViewRectangle", 468, 60, AdPosition::Bottom},
    {"initAdmobBannerNormal1", "bannerViewRectanglePause", 320, 50, AdPosition::Top},
    {"initAdmobBannerNormal2", "bannerViewRectangleQuit", 320, 50, AdPosition::Bottom},
    {"initAdmobNative1", "bannerViewRectangleWinLose", 200, 200, AdPosition::Top},
    {"initAdmobNative2", "bannerNative", 200, 200, AdPosition::BottomLeft},
    {"initAdmobRectangle1", "bannerNativeExtra", 300, 250, AdPosition::BottomLeft},
    {"initAdmobRectangle2", "bannerSmartCustom", 300, 250, AdPosition::TopLeft},
    {"initAdmobBannerCustomRight", "bannerSmartCustomRight", 468, 60, AdPosition::BottomRight},
};

TEST_F(FacadeTest, PlacementsTakeTheirSizeAndThePositionColumnThatBannerAtLeftPicks) {
    for (bool atLeft : {true, false}) {
        // Set before the create call, because the position is chosen when the view is made.
        AllAdsFunctions::BannerAtLeft = atLeft;
        for (const PlacementCase& c : kPlacements) {
            SCOPED_TRACE(std::string(c.create) + (atLeft ? " at left" : " not at left"));
            callOp(c.create, {std::string("id-") + c.field});
            rl::ads::BannerView* view = banner(c.field);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->unitId(), std::string("id-") + c.field);
            EXPECT_EQ(view->size(), (rl::ads::AdSize{c.width, c.height}));
            EXPECT_EQ(view->position(), atLeft ? c.atLeft : AdPosition::TopRight);
            EXPECT_FALSE(view->visible()) << "a new placement is hidden at once";
            // The second pass gets a new view, so its count is 1 again and not 2.
            EXPECT_EQ(view->loads(), 1);
        }
    }
    // One creation for each of the two passes. A name that is not a placement gives no count at
    // all, which differs from a count of zero.
    EXPECT_EQ(AllAdsFunctions::creations("bannerNativeExtra"), 2);
    EXPECT_EQ(AllAdsFunctions::creations("request"), std::nullopt);
}

TEST_F(FacadeTest, ShowAndHideActOnTheStoredViewAlone) {
    callOp("initAdmobRectangle1", {"rect"});
    rl::ads::BannerView* view = banner("bannerNativeExtra");
    callOp("showRectangle1");
    callOp("showRectangle1");
    EXPECT_TRUE(view->visible());
    callOp("hideRectangle1");
    callOp("hideRectangle1");
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(view->loads(), 1) << "nothing is reloaded by a show";
    // A show swallows its own exception, so without this check a failure inside it could go
    // unnoticed.
    EXPECT_EQ(logCount("Exception"), 0);
}

// ---- the guard around every show ----

struct ShowCase {
    const char* show;
    bool failNext;  // false: the failure is the placement's absence
};

// Only showbaraBannerRight has false: the test below never creates its placement, so the show
// fails without the simulation's help.
const ShowCase kShows[] = {
    {"showBigBanner1", true},     {"showBigBanner2", true},          {"showNormalBanner1", true},
    {"showNormalBanner2", true},  {"showAdmobNative1", true},        {"showAdmobNative2", true},
    {"showRectangle1", true},     {"showRectangle2", true},          {"showbaraBannerRight", false},
    {"ShowInterstitail1", true},  {"ShowInterstitail2", true},       {"ShowInterstitail3", true},
    {"ShowInterstitail4", true},  {"ShowInterstitail5", true},       {"showVidAdMobInterstital", true},
    {"showVidInterstital", true}, {"showAdMobVidInterstital", true}, {"ShowRewardedVidADS", true},
};

TEST_F(FacadeTest, EveryShowCatchesAFailureAndLogsItWithTheFacadeAsContext) {
    const char* banners[] = {"initAdmobBannerBig1",    "initAdmobBannerBig2", "initAdmobBannerNormal1",
                             "initAdmobBannerNormal2", "initAdmobNative1",    "initAdmobNative2",
                             "initAdmobRectangle1",    "initAdmobRectangle2"};
    for (const char* create : banners) callOp(create, {"b"});
    createInterstitials();
    callOp("RequestRewardBasedVideo", {"video"});
    runFor(0.6);
    for (const ShowCase& c : kShows) {
        SCOPED_TRACE(c.show);
        // Cleared for each row, so the counts of 1 below belong to this show alone.
        rl::Log::clearCapture();
        if (c.failNext) simulation.failNext();
        EXPECT_NO_THROW(callOp(c.show));
        EXPECT_FALSE(simulation.failNextPending()) << "the show reached the network";
        EXPECT_EQ(logCount("Exception: "), 1);
        // AdsManager is the name of the object carrying the facade, which the log line gives as
        // its context.
        EXPECT_EQ(logCount("(AdsManager)"), 1);
    }
}

TEST_F(FacadeTest, HidingAPlacementThatWasNeverCreatedFailsInTheCaller) {
    // Unlike the shows, this hide has no guard: the exception passes through the operation call to
    // the caller.
    EXPECT_THROW(callOp("hidebaraBannerRight"), std::runtime_error);
    callOp("initAdmobBannerCustomRight", {"right"});
    EXPECT_NO_THROW(callOp("hidebaraBannerRight"));
}

// ---- interstitials ----

struct InterstitialCase {
    int number;
    const char* field;
    const char* show;
    const char* cancel;  // the shifted names
    const char* flag;
};

// From the third row on, the number in the cancel and flag names is two behind the ad's own:
// interstitial 3 is cancelled by HideAdmobInterstitial1, and interstitial 5 by
// HideAdmobInterstitial3.
const InterstitialCase kInterstitials[] = {
    {1, "interstitial", "ShowInterstitail1", "HideAdmobInterstitial", "showAdmobInsterstitial"},
    {2, "interstitialExtra", "ShowInterstitail2", "HideAdmobInterstitialExtra",
     "showAdmobInsterstitialExtra"},
    {3, "interstitialExtra1", "ShowInterstitail3", "HideAdmobInterstitial1", "showAdmobInsterstitialExtra1"},
    {4, "interstitialExtra2", "ShowInterstitail4", "HideAdmobInterstitial2", "showAdmobInsterstitialExtra2"},
    {5, "interstitialExtra3", "ShowInterstitail5", "HideAdmobInterstitial3", "showAdmobInsterstitialExtra3"},
};

TEST_F(FacadeTest, AShowWhileLoadingIsServedOnceByTheNextLoad) {
    for (const InterstitialCase& c : kInterstitials) {
        SCOPED_TRACE(c.show);
        callOp("initAdmobInterstitial" + std::to_string(c.number), {"unit"});
        rl::ads::Interstitial* ad = interstitialAd(c.field);
        // One frame is too short for the load to finish, so the show that follows must wait and
        // raise the flag.
        frame();
        callOp(c.show);
        EXPECT_TRUE(field<bool>(c.flag));
        EXPECT_EQ(ad->loads(), 2) << "one more load";
        runFor(0.6);  // both loads complete, one after the other
        // Two loads have completed but one show was asked for, so the ad appears once and the flag
        // ends lowered.
        EXPECT_EQ(ad->shows(), 1);
        EXPECT_FALSE(field<bool>(c.flag));
        simulation.close();
        frame();
    }
}

TEST_F(FacadeTest, EachCancelClearsOnlyItsOwnInterstitialsPendingShow) {
    createInterstitials();
    for (const InterstitialCase& c : kInterstitials) {
        SCOPED_TRACE(c.cancel);
        // Raised again for each row, since the previous row's cancel lowered one of them.
        for (const InterstitialCase& o : kInterstitials) field<bool>(o.flag) = true;
        callOp(c.cancel);
        for (const InterstitialCase& o : kInterstitials) EXPECT_EQ(field<bool>(o.flag), &o != &c) << o.flag;
    }
}

TEST_F(FacadeTest, ACancelBeforeTheLoadShowsNothingAndKeepsTheAdLoaded) {
    callOp("initAdmobInterstitial3", {"unit"});
    callOp("ShowInterstitail3");
    callOp("HideAdmobInterstitial1");  // cancels interstitial 3
    runFor(0.6);
    rl::ads::Interstitial* ad = interstitialAd("interstitialExtra1");
    EXPECT_EQ(ad->shows(), 0);
    EXPECT_TRUE(ad->isLoaded());
    callOp("ShowInterstitail3");
    // No frame runs between the call and this check, so the show cannot have come from a new load.
    EXPECT_EQ(ad->shows(), 1) << "the kept ad serves the next show at once";
}

TEST_F(FacadeTest, ClosingAnInterstitialReloadsThatOneAndNoOther) {
    createInterstitials();
    for (const InterstitialCase& c : kInterstitials) {
        SCOPED_TRACE(c.show);
        std::vector<int> loadsBefore;
        for (const InterstitialCase& o : kInterstitials)
            loadsBefore.push_back(interstitialAd(o.field)->loads());
        rl::Log::clearCapture();
        callOp(c.show);
        ASSERT_EQ(interstitialAd(c.field)->shows(), 1);
        simulation.watch();
        frame();
        EXPECT_EQ(logCount("interstitial closed."), 1);
        // The comparison adds 1 for the ad just closed and 0 for the others: with one load each
        // before, the expected counts are 2 for that ad and 1 for the other four.
        for (std::size_t i = 0; i < std::size(kInterstitials); ++i)
            EXPECT_EQ(interstitialAd(kInterstitials[i].field)->loads(),
                      loadsBefore[i] + (&kInterstitials[i] == &c))
                << kInterstitials[i].field;
        // Shown again at once it is still loading: served when the reload completes.
        callOp(c.show);
        EXPECT_TRUE(field<bool>(c.flag));
        runFor(0.6);
        EXPECT_EQ(interstitialAd(c.field)->shows(), 2);
        // Closing starts another reload. The frames after it let that finish, so the next row
        // starts with loaded ads and steady load counts.
        simulation.close();
        runFor(0.6);
    }
}

// ---- combined shows ----

TEST_F(FacadeTest, CombinedShowsPreferTheSecondaryNetworkThenFallBack) {
    // The interstitials and the video are loaded first, so the secondary network is chosen over
    // ads that could have been shown.
    createInterstitials();
    callOp("RequestRewardBasedVideo", {"video"});
    runFor(0.6);
    secondary.initialize("game", false);
    rl::ads::Interstitial* first = interstitialAd("interstitial");

    simulation.setSecondaryReady(true);
    callOp("showVidAdMobInterstital");
    callOp("showVidInterstital");
    callOp("showAdMobVidInterstital");
    EXPECT_EQ(secondary.shows(), 3);
    EXPECT_EQ(first->shows(), 0);

    // With the secondary network not ready, showAdMobVidInterstital tries the rewarded video and
    // then interstitial 1.
    simulation.setSecondaryReady(false);
    callOp("showAdMobVidInterstital");
    EXPECT_EQ(facade().rewardBasedVideo->shows(), 1) << "the loaded rewarded video comes second";
    EXPECT_EQ(first->shows(), 0);
    callOp("showAdMobVidInterstital");  // the video is used up now
    callOp("showVidAdMobInterstital");
    EXPECT_EQ(first->shows(), 1)
        << "interstitial 1 last; the second call found it shown and asked for it again";
    // No frame has run since interstitial 1 was shown, so the second request is still pending.
    EXPECT_TRUE(facade().showAdmobInsterstitial);
}

}  // namespace
}  // namespace game::test
