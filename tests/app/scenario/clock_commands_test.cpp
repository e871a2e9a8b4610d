// The world-clock service of scenario runs, and the game against it where a scenario file cannot
// make the service misbehave: an answer far too large, a service slower than the client waits.

#include "app/scenario/clock_commands.h"
#include "app/net_module/world_clock_server.h"
#include "app/scenario/scenario_parser.h"
#include "app/scenario/scenario_runner.h"
#include "game/menu/daily_rewards.h"
#include "platform/engine/base/log.h"
#include "platform/services/date_time_format.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace rl::app::scenario {
namespace {

using services::DateTime;

TEST(WorldClockServerFormat, WritesWhatThePatternReadsBack) {
    struct Case {
        DateTime t;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {{2026, 12, 23, 5, 0, 0, 0, -300}, "yyyy-MM-dd'T'HH:mmzzz", "2026-12-23T05:00-05:00"},
        {{2026, 12, 23, 10, 0, 37, 1'234'567, 0},
         "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz",
         "2026-12-23T10:00:37.1234567+00:00"},
        {{2026, 3, 4, 5, 6, 7, 0, 300}, "d/M/yyyy H:m:s z", "4/3/2026 5:6:7 +5"},
        {{2026, 3, 4, 15, 16, 17, 8'900'000, -570}, "yyyyMMddHHmmssfff K", "20260304151617890 -09:30"},
        {{2026, 11, 30, 23, 59, 0, 0, 840}, "\\Y yyyy-MM-dd HH:mm zz", "Y 2026-11-30 23:59 +14"},
    };
    for (const Case& c : cases) {
        const std::string text = formatDateTime(c.t, c.pattern);
        EXPECT_EQ(text, c.text) << c.pattern;
        const auto back = services::parseDateTime(text, c.pattern);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->utcTicks(), c.t.utcTicks()) << text;
    }
    EXPECT_EQ(formatDateTime(DateTime{}, "hh:mm"), "");  // not a pattern the game can read
}

// A scenario run of the real game with a service the test controls.
class ClockCommandsTest : public ::testing::Test {
protected:
    ClockCommandsTest() {
        SessionOptions options;
        options.prefsDir = m_dir / "data";
        options.configDir = m_dir / "config";
        options.stateDir = m_dir / "state";
        options.seed = 7;
        session = std::make_unique<GameSession>(options);
        runner = std::make_unique<ScenarioRunner>(*session, out);
        addClockCommands(*runner, server);
    }
    ~ClockCommandsTest() override {
        runner.reset();
        session.reset();
        server.reset();
    }

    int play(const std::string& text) {
        auto parsed = parseScenario(text, "test.scenario");
        if (auto* error = std::get_if<ParseError>(&parsed)) {
            ADD_FAILURE() << error->toString();
            return 2;
        }
        return runner->run(std::get<Script>(parsed));
    }

    // The game's client gives up after half a second.
    void impatientClient() {
        services::WorldClockSettings s = session->platform().worldClockSettings();
        s.connectTimeoutSeconds = 0.5;
        s.totalTimeoutSeconds = 0.5;
        session->platform().setWorldClockSettings(s);
    }

    const DailyRewards& rewards() { return DailyRewards::instance(session->engine()); }

    rl::test::TempDir m_scratch{"rl-clock"};
    std::filesystem::path m_dir = m_scratch.path();
    std::shared_ptr<WorldClockServer> server = std::make_shared<WorldClockServer>();
    std::ostringstream out;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<ScenarioRunner> runner;
};

// Each request ends at the client's time-out, the frames wait for it, and after the last retry
// the reward gives up as it does without a service.
TEST_F(ClockCommandsTest, AServiceSlowerThanTheTimeOutIsAFailedRequest) {
    ASSERT_EQ(play("launch\n"), 0) << out.str();
    impatientClient();
    server->setDelay(3.0);
    const int status = play(
        "wait 6\n"
        "expect worldclock.requests == 4\n"
        "expect DailyRewards.connectrionRetries == 3\n"
        "expect DailyRewards.isErrorConnect == true\n"
        "expect DailyRewards.availableReward == 0\n"
        "expect MainMenu.rewardCanvas.active == false\n"
        "expect DailyRewardsInterface.formattedTs == \"00:00:00\"\n"
        "expect log \"Error Loading World Clock. Retrying connection 3\"\n");
    EXPECT_EQ(status, 0) << out.str();
    EXPECT_NE(rewards().errorMessage.find("timeout"), std::string::npos) << rewards().errorMessage;
    EXPECT_TRUE(Log::contains("Error Loading World Clock:" + rewards().errorMessage));
}

TEST_F(ClockCommandsTest, AnAnswerOfTenMegabytesIsRefused) {
    server->answer(std::string(10 * 1024 * 1024, ' ') + R"({"currentDateTime":"2026-12-23T05:00-05:00"})");
    const int status = play(
        "launch\n"
        "wait 6\n"
        "expect worldclock.requests == 4\n"
        "expect DailyRewards.isErrorConnect == true\n"
        "expect DailyRewards.isInitialized == false\n"
        "expect MainMenu.rewardCanvas.active == false\n"
        "expect log \"Error Loading World Clock:\"\n"
        // the game plays on
        "call MainMenu.clickfunction PLAY\n"
        "expect MainMenu.allPanels[1].active == true\n");
    EXPECT_EQ(status, 0) << out.str();
    EXPECT_FALSE(rewards().errorMessage.empty());
}

// The service comes up when the game first asks for the time (the menu's daily reward) and
// answers with the device clock; a launch made outside the runner's commands is pointed at it by
// the first world-clock command.
TEST_F(ClockCommandsTest, TheServiceAnswersWithTheDeviceClock) {
    ASSERT_EQ(play("clock set 2026-12-23T10:00:00\nlaunch\nwait 5\n"), 0) << out.str();
    EXPECT_FALSE(server->started()) << "nothing has asked for the time in the loading scene";
    EXPECT_EQ(play("wait 1\nexpect DailyRewards.worldClock.currentDateTime == \"2026-12-23T10:00+00:00\"\n"
                   "expect worldclock.requests == 1\n"),
              0)
        << out.str();
    EXPECT_EQ(session->platform().worldClockSettings().url, server->url());
    EXPECT_EQ(session->platform().worldClockSettings().caBundlePath, server->caBundle());

    // A relaunch goes to the service that is up, from its first request.
    EXPECT_EQ(play("relaunch\nexpect worldclock.requests == 1\nwait 6\nexpect worldclock.requests == 2\n"), 0)
        << out.str();
    EXPECT_EQ(session->platform().worldClockSettings().url, server->url());

    session->quit();
    ASSERT_TRUE(session->launch());
    session->platform().setWorldClockSettings(services::WorldClockSettings{});
    EXPECT_EQ(play("worldclock up\n"), 0) << out.str();
    EXPECT_EQ(session->platform().worldClockSettings().url, server->url());
    EXPECT_EQ(session->platform().worldClockSettings().caBundlePath, server->caBundle());
}

}  // namespace
}  // namespace rl::app::scenario
