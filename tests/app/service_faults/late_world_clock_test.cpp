// World-clock answers that come back after the menu that asked is gone: left for the level, or
// the whole game relaunched. The answer finds nothing to call, the next menu asks again and is
// answered. The sanitizer build runs this too: nothing is called on a destroyed object.
//
// The runner waits for answers under way before each of its frames, so that scenario runs do not
// depend on the machine's speed; the frames here that must not wait are run on the session.

#include "app/net_module/world_clock_server.h"
#include "app/support/played_game.h"
#include "platform/engine/engine.h"
#include "platform/services/world_clock_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace rl::app::test {
namespace {

class LateWorldClockTest : public ::testing::Test {
protected:
    // The frame in which the menu starts and asks the service, which answers 0.3 s later.
    void askFromTheMenu(PlayedGame& game) {
        ASSERT_EQ(game.play("launch\nwait 5.7\nexpect scene.name == \"MainMenu\"\n"), 0) << game.output();
        server->setDelay(0.3);
        game.session().runFrame(1.0 / 60.0);
        const auto* client = game.session().engine().service<services::WorldClockClient>();
        ASSERT_NE(client, nullptr);
        ASSERT_EQ(client->inFlight(), 1);
    }

    ScratchFolder folder;
    std::shared_ptr<scenario::WorldClockServer> server = std::make_shared<scenario::WorldClockServer>();
};

TEST_F(LateWorldClockTest, AnAnswerForAMenuThatWasLeftFindsNothingToCall) {
    PlayedGame game(folder.path(), server);
    askFromTheMenu(game);
    game.session().engine().loadScene("GamePlay");
    game.session().runFrame(1.0 / 60.0);
    game.session().runFrame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(game.play("frames 5\n"
                        "expect scene.name == \"GamePlay\"\n"
                        "expect DailyRewards.isInitialized == none\n"
                        "expect nolog \"World Clock Time\"\n"
                        "expect nolog \"Exception\"\n"),
              0)
        << game.output();

    server->setDelay(0.0);
    EXPECT_EQ(game.play("goto MainMenu\n"
                        "until DailyRewards.isInitialized == true within 2\n"
                        "expect worldclock.requests == 2\n"),
              0)
        << game.output();
}

TEST_F(LateWorldClockTest, ARelaunchWhileTheQuestionIsOutCancelsIt) {
    PlayedGame game(folder.path(), server);
    askFromTheMenu(game);
    // The old launch's client goes with it; its question is cancelled, not answered into the new one.
    server->setDelay(0.0);
    EXPECT_EQ(game.play("relaunch\nwait 5.7\n"
                        "until DailyRewards.isInitialized == true within 1\n"
                        "expect DailyRewards.isErrorConnect == false\n"
                        "expect nolog \"Exception\"\n"),
              0)
        << game.output();
}

}  // namespace
}  // namespace rl::app::test
