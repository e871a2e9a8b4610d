/*
 * Follows one interstitial from load through show to close, with the fixture's clock deciding when
 * a load completes. Network calls change the ad's state at once but only post events, so handlers
 * write to the shared list of seen names when a frame drains the queue. The tests therefore check
 * state straight after a call and events after a frame.
 */
#include "ad_test_fixture.h"

#include "platform/ads/simulated_interstitial.h"

#include <memory>

namespace rl::ads::test {
namespace {

class InterstitialTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        ad = primary.createInterstitial("inter-1");
        tokens.push_back(ad->onLoaded([this] { seen.push_back("loaded"); }));
        tokens.push_back(ad->onFailedToLoad([this](const std::string& m) { noteFailure(m); }));
        tokens.push_back(ad->onClosed([this] { seen.push_back("closed"); }));
    }
    // Half a second is 30 frames at 60 fps, enough for a load to complete and be reported.
    // Clearing the list drops that "loaded" line, so a test sees only what follows.
    void loadNow() {
        ad->load({});
        runFor(0.5);
        seen.clear();
    }

    std::shared_ptr<Interstitial> ad;
    // Holding the tokens keeps the handlers attached. As the last member it is destroyed first,
    // which detaches them before the ad and the fixture go.
    std::vector<Connection> tokens;
};

TEST_F(InterstitialTest, ShowingALoadedAdPutsItOnScreenAndMakesItReadNotLoaded) {
    loadNow();
    ad->show();
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(ad->shows(), 1);
    ASSERT_TRUE(simulation.adOnScreen().has_value());
    EXPECT_EQ(simulation.adOnScreen()->kind, FullScreenAdKind::Interstitial);
    EXPECT_EQ(simulation.adOnScreen()->unitId, "inter-1");

    ad->show();  // a second show finds nothing loaded
    EXPECT_EQ(ad->shows(), 1);
    EXPECT_EQ(ad->showCalls(), 2);
    EXPECT_EQ(simulation.adsOnScreen().size(), 1u);
}

TEST_F(InterstitialTest, ShowingAnAdThatIsNotLoadedIsIgnoredButCountedAsACall) {
    ad->load({});
    ad->show();  // still loading
    EXPECT_EQ(ad->shows(), 0);
    EXPECT_EQ(ad->showCalls(), 1);
    EXPECT_FALSE(simulation.adOnScreen().has_value());
    EXPECT_TRUE(Log::contains("interstitial inter-1 is not loaded; show ignored"));
    EXPECT_EQ(events.pending(), 0u);
}

TEST_F(InterstitialTest, WatchedOrClosedEarlyItReportsOnlyClosedInTheNextEventStep) {
    // Both ways of ending have the same signature, so one loop covers them. An interstitial gives
    // its listener no hint of which one happened.
    for (auto end : {&AdSimulation::watch, &AdSimulation::close}) {
        loadNow();
        ad->show();
        frame();
        (simulation.*end)();
        EXPECT_TRUE(seen.empty());
        frame();
        EXPECT_EQ(seen, (std::vector<std::string>{"closed"}));
        EXPECT_FALSE(simulation.adOnScreen().has_value());
    }
}

TEST_F(InterstitialTest, ReloadingFromTheClosedHandlerStartsTheCycleAgain) {
    // Attached after the handler from SetUp, so "closed" is written down before the reload starts.
    // The new load begins inside the event step and needs later frames to complete.
    tokens.push_back(ad->onClosed([this] { ad->load({}); }));
    loadNow();
    ad->show();
    simulation.watch();
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(ad->loads(), 2);
    EXPECT_FALSE(ad->isLoaded());

    ad->show();  // right after closing: nothing to show yet
    EXPECT_FALSE(simulation.adOnScreen().has_value());
    runFor(0.5);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "loaded"}));
    ad->show();
    EXPECT_EQ(ad->shows(), 2);
}

TEST_F(InterstitialTest, AskedToLoadAgainItReadsNotLoadedUntilThatLoadCompletes) {
    loadNow();
    ad->load({});
    EXPECT_FALSE(ad->isLoaded());
    runFor(0.5);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(InterstitialTest, EveryLoadInFlightCompletesWithItsOwnEvent) {
    // A show-on-load caller that shows at the first loaded event must see the second one too.
    tokens.push_back(ad->onLoaded([this] {
        // Shows only once, so the ad brought by the second load stays loaded for the checks at the
        // end.
        if (ad->shows() == 0) ad->show();
    }));
    // The loads start at 0 and 0.25 s and the frames end at 0.25, 0.5 and 0.75 s. The first load
    // is reported at 0.5 and shown from its handler, which leaves nothing loaded; the second is
    // reported at 0.75.
    ad->load({});
    frame(0.25);
    ad->load({});
    frame(0.25);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(ad->shows(), 1);
    EXPECT_FALSE(ad->isLoaded());
    frame(0.25);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "loaded"}));
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(ad->shows(), 1);
}

TEST_F(InterstitialTest, LoadsThatFindNoAdReportWhy) {
    struct Case {
        const char* unitId;
        bool fill;
        const char* expected;
    };
    const Case cases[] = {{"inter-1", false, "failed: No fill"}, {"", true, "failed: Invalid ad unit id"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Log::clearCapture();
        seen.clear();
        simulation.setFill(c.fill);
        auto other = primary.createInterstitial(c.unitId);
        Connection a = other->onFailedToLoad([this](const std::string& m) { noteFailure(m); });
        Connection b = other->onLoaded([this] { seen.push_back("loaded"); });
        other->load({});
        runFor(5.0);
        EXPECT_FALSE(other->isLoaded());
        EXPECT_EQ(seen, (std::vector<std::string>{c.expected}));
        other->show();
        EXPECT_FALSE(simulation.adOnScreen().has_value());
        // Compares two booleans, so it checks both directions: the message must be logged for an
        // id without characters and must be absent for any other.
        EXPECT_EQ(Log::contains("empty ad unit id"), *c.unitId == '\0');
    }
}

TEST_F(InterstitialTest, AHandlerDetachedAfterItsEventWasPostedIsNotCalled) {
    ad->load({});
    // Runs 29 of the 30 frames, then does the last one by hand without draining. That leaves the
    // loaded event posted but undelivered, the gap in which the tokens are dropped.
    runFor(0.5 - 1.0 / 60.0);
    clock += 1.0 / 60.0;
    simulation.update();
    ASSERT_EQ(events.pending(), 1u);
    tokens.clear();  // the owner goes away between the frame's update and its event step
    events.drain();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace rl::ads::test
