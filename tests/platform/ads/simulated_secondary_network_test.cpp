/*
 * Drives the secondary network through its listener interface, where one object receives every
 * callback, in place of separate handlers with tokens. Readiness comes from initialising the
 * network and turning on a switch in the simulation, and a show then puts a video on screen that
 * the simulation ends. Callbacks wait for the event step, so listeners may be removed or
 * destroyed, and the network itself may die, while events are queued. The later tests pin down
 * what happens in those gaps.
 */
#include "ad_test_fixture.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace rl::ads::test {
namespace {

// Writes down every callback as one line.
class RecordingListener : public SecondaryAdListener {
public:
    // Keeps a reference to the output list, which must outlive the listener. A name is only needed
    // where two listeners have to be told apart, as it becomes a prefix such as "second: ".
    explicit RecordingListener(std::vector<std::string>& out, std::string name = "")
        : m_out(out), m_name(std::move(name)) {}

    void onReady(const std::string& placement) override { note("ready " + placement); }
    void onDidError(const std::string& message) override { note("error " + message); }
    void onDidStart(const std::string& placement) override { note("start " + placement); }
    void onDidFinish(const std::string& placement, ShowResult result) override {
        note("finish " + placement + " " + std::string(showResultName(result)));
        // Runs after the line is written, so the finish is on record even if the hook changes who
        // is registered.
        if (afterFinish) afterFinish();
    }

    // Lets a test act from inside a finish callback; left empty, it is skipped.
    std::function<void()> afterFinish;

private:
    void note(const std::string& line) { m_out.push_back(m_name.empty() ? line : m_name + ": " + line); }

    std::vector<std::string>& m_out;
    std::string m_name;
};

class SecondaryNetworkTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        secondary.addListener(listener);
    }
    // Needs both the initialisation and the switch. The frame delivers the ready announcement and
    // the clear removes it, so later checks start from an empty list.
    void makeReady() {
        secondary.initialize("game-1", true);
        simulation.setSecondaryReady(true);
        frame();
        seen.clear();
    }

    RecordingListener listener{seen};
};

// Each case replays its steps on a new simulation and counts the changes from not ready to ready.
// Init, on, off, on makes two such changes and two announcements, while a repeated step makes
// none.
TEST(SecondaryNetworkReadiness, NeedsTheNetworkInitialisedAndTheSwitchOnAndIsAnnouncedOnBecomingReady) {
    using Step = std::function<void(SimulatedSecondaryNetwork&, AdSimulation&)>;
    const Step init = [](SimulatedSecondaryNetwork& n, AdSimulation&) { n.initialize("game", false); };
    const Step on = [](SimulatedSecondaryNetwork&, AdSimulation& s) { s.setSecondaryReady(true); };
    const Step off = [](SimulatedSecondaryNetwork&, AdSimulation& s) { s.setSecondaryReady(false); };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool ready;
        std::size_t announcements;
    };
    const Case cases[] = {
        {"switch on without initialising", {on}, false, 0},
        {"initialised without the switch", {init}, false, 0},
        {"initialised, then switched on twice", {init, on, on}, true, 1},
        {"switched on, then initialised twice", {on, init, init}, true, 1},
        {"on, off and on again", {init, on, off, on}, true, 2},
        {"switched off at the end", {init, on, off}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for every case, since a switch left on or an earlier initialisation would
        // carry over. The clock can stand still because nothing here waits for time to pass.
        EventQueue queue;
        AdSimulation sim(queue, [] { return 0.0; });
        SimulatedSecondaryNetwork network(sim);
        std::vector<std::string> calls;
        RecordingListener recorder(calls);
        network.addListener(recorder);
        for (const auto& step : c.steps) step(network, sim);
        EXPECT_EQ(network.isReady(), c.ready);
        EXPECT_TRUE(calls.empty()) << "announced from the event step only";
        queue.drain();
        // Builds the expected list by repeating one line, so a count of 0 gives an empty list. In
        // the last case the network is no longer ready when the queue drains, yet the announcement
        // already posted is still delivered.
        EXPECT_EQ(calls, std::vector<std::string>(c.announcements, "ready rewardedVideo"));
    }
}

TEST_F(SecondaryNetworkTest, InitialisationIsCountedAndRemembered) {
    EXPECT_FALSE(secondary.isInitialized());
    secondary.initialize("game-1", true);
    // A second initialisation replaces both the game id and the test mode, and the count goes up
    // to 2.
    secondary.initialize("game-2", false);
    EXPECT_TRUE(secondary.isInitialized());
    EXPECT_EQ(secondary.initializations(), 2);
    EXPECT_EQ(secondary.gameId(), "game-2");
    EXPECT_FALSE(secondary.testMode());
}

TEST_F(SecondaryNetworkTest, AReadyPlacementShowsAVideoThatFinishesWhenWatchedAndIsSkippedWhenClosed) {
    struct Case {
        void (AdSimulation::*end)();
        const char* finish;
    };
    for (const auto& c : {Case{&AdSimulation::watch, "finish rewardedVideo finished"},
                          Case{&AdSimulation::close, "finish rewardedVideo skipped"}}) {
        SCOPED_TRACE(c.finish);
        // Also resets the list between the passes. On the second pass the network is already
        // ready.
        makeReady();
        secondary.show();
        EXPECT_TRUE(seen.empty());
        ASSERT_TRUE(simulation.adOnScreen().has_value());
        EXPECT_EQ(simulation.adOnScreen()->kind, FullScreenAdKind::SecondaryVideo);
        EXPECT_EQ(simulation.adOnScreen()->unitId, "rewardedVideo");
        frame();
        EXPECT_EQ(seen, (std::vector<std::string>{"start rewardedVideo"}));
        (simulation.*c.end)();
        frame();
        EXPECT_EQ(seen, (std::vector<std::string>{"start rewardedVideo", c.finish}));
        // Showing does not use the placement up, in contrast to the primary network's ads, which
        // read as not loaded once shown.
        EXPECT_TRUE(secondary.isReady()) << "readiness is the switch alone";
    }
    EXPECT_EQ(secondary.shows(), 2);
}

TEST_F(SecondaryNetworkTest, AShowThatIsNotReadyReportsAnErrorAndAFailedFinish) {
    secondary.initialize("game-1", true);
    // Initialised, but the switch was never turned on. The refused show still posts a finish after
    // the error, so a caller waiting for the finish is not left hanging; it counts as a call and
    // not as a show.
    secondary.show();
    EXPECT_TRUE(seen.empty());
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"error Placement \"rewardedVideo\" is not ready",
                                              "finish rewardedVideo failed"}));
    EXPECT_EQ(secondary.shows(), 0);
    EXPECT_EQ(secondary.showCalls(), 1);
    EXPECT_FALSE(simulation.adOnScreen().has_value());
}

TEST_F(SecondaryNetworkTest, SecondaryFinishReachesEveryListenerAndEndsThatPlacementsVideo) {
    std::vector<std::string> other;
    RecordingListener second(other, "second");
    secondary.addListener(second);
    makeReady();
    secondary.show();
    frame();
    seen.clear();
    other.clear();

    // The placement name decides whether the video ends, but the finish is reported either way.
    // The screen changes at once, while both reports wait for the frame.
    simulation.secondaryFinish("another", ShowResult::Finished);
    EXPECT_TRUE(simulation.adOnScreen().has_value()) << "another placement's finish leaves this video";
    simulation.secondaryFinish("rewardedVideo", ShowResult::Skipped);
    EXPECT_FALSE(simulation.adOnScreen().has_value());
    EXPECT_TRUE(seen.empty());
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"finish another finished", "finish rewardedVideo skipped"}));
    EXPECT_EQ(other, (std::vector<std::string>{"second: finish another finished",
                                               "second: finish rewardedVideo skipped"}));
    // This listener is a local and dies before the fixture's network, which would otherwise keep a
    // reference to a dead object.
    secondary.removeListener(second);
}

TEST_F(SecondaryNetworkTest, ARemovedListenerHearsNothingMoreNotEvenEventsAlreadyOnTheirWay) {
    makeReady();
    simulation.secondaryFinish("rewardedVideo", ShowResult::Finished);
    // Removed after the first finish was posted and before it is delivered. The second finish is
    // posted with nobody registered, so the two cover both sides of the removal.
    secondary.removeListener(listener);
    frame();
    simulation.secondaryFinish("rewardedVideo", ShowResult::Finished);
    frame();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(secondary.listenerCount(), 0u);
    secondary.removeListener(listener);  // not registered: ignored
}

TEST_F(SecondaryNetworkTest, AListenerRegisteredTwiceHearsEachEventOnce) {
    // SetUp has registered it already, so this is the second time. The count stays at 1 and the
    // finish below is heard once.
    secondary.addListener(listener);
    EXPECT_EQ(secondary.listenerCount(), 1u);
    simulation.secondaryFinish("rewardedVideo", ShowResult::Finished);
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"finish rewardedVideo finished"}));
}

TEST_F(SecondaryNetworkTest, AListenerRemovedAndDestroyedByAnEarlierOneIsNotCalled) {
    auto doomed = std::make_unique<RecordingListener>(seen, "doomed");
    secondary.addListener(*doomed);
    // The doomed listener was registered later, so its turn comes after this hook has destroyed
    // it. Delivery must check that a listener is still registered before each call; walking a copy
    // taken at the start would reach a dead object.
    listener.afterFinish = [&] {
        secondary.removeListener(*doomed);
        doomed.reset();
    };
    simulation.secondaryFinish("rewardedVideo", ShowResult::Finished);
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"finish rewardedVideo finished"}));
}

TEST_F(SecondaryNetworkTest, EventsOfADestroyedNetworkAreDropped) {
    EventQueue queue;
    AdSimulation sim(queue, [] { return 0.0; });
    std::vector<std::string> calls;
    RecordingListener recorder(calls);
    {
        // Dies with a finish still queued, so the drain below must cope with an event whose
        // network no longer exists.
        SimulatedSecondaryNetwork network(sim);
        network.addListener(recorder);
        sim.secondaryFinish("rewardedVideo", ShowResult::Finished);
    }
    queue.drain();
    EXPECT_TRUE(calls.empty());

    Log::clearCapture();
    // With no network attached, the simulation logs the request and posts nothing. The log was
    // cleared just before, so the message can only come from this call.
    sim.secondaryFinish("rewardedVideo", ShowResult::Finished);
    EXPECT_TRUE(Log::contains("no secondary network"));
    EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(SecondaryNetworkTest, OneSimulationServesOneSecondaryNetworkAtATime) {
    // The fixture's own network already occupies this simulation. In the second half the first
    // network is destroyed before the next is built, which frees the place again.
    EXPECT_THROW(SimulatedSecondaryNetwork{simulation}, std::logic_error);
    EventQueue queue;
    AdSimulation sim(queue, [] { return 0.0; });
    { SimulatedSecondaryNetwork first(sim); }
    EXPECT_NO_THROW(SimulatedSecondaryNetwork{sim});
}

TEST(ShowResultWords, MatchTheScenarioWordsBothWays) {
    for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
        EXPECT_EQ(parseShowResult(showResultName(r)), r);
    // Pins the numeric value as well as the words, so reordering the enum fails here. The check
    // below shows that parsing is case-sensitive: "Finished" is not accepted.
    EXPECT_EQ(static_cast<int>(ShowResult::Finished), 2);
    EXPECT_FALSE(parseShowResult("Finished").has_value());
}

}  // namespace
}  // namespace rl::ads::test
