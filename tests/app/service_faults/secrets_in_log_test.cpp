// No secret reaches the log or the analytics file: the messaging token and every ad and service
// identifier the start-up uses, through a run that shows, fails and rewards ads, and receives a
// token, a message and an opened notification.

#include "app/support/played_game.h"
#include "game/ads/all_ads_initialize.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/services/messaging.h"
#include "platform/services/push_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kToken = "tok-5f1c9e0b7d2a-secret";

// A run through every ad path: loads, shows, failing shows, rewards, no fill, the secondary network.
constexpr const char* kRun =
    "set prefs.str.instruction \"completed\"\n"
    "launch\n"
    "wait 6\n"
    "call MainMenu.clickfunction QUIT\nads close\ncall MainMenu.clickfunction NO\n"
    "call MainMenu.clickfunction VIDEOBUTTON\n"
    "until AllAdsFunctions.rewardBasedVideo.loaded == true within 1\n"
    "ads fail-next\ncall MainMenu.clickfunction REWARDVIDEOBUTTON\n"
    "call MainMenu.clickfunction REWARDVIDEOBUTTON\nframes 1\nads watch\nframes 2\n"
    "call AllAdsFunctions.ShowAdMobVideo\n"
    "ads secondary-ready on\ncall AllAdsFunctions.showVidInterstital\n"
    "ads secondary-finish rewardedVideo finished\nframes 2\n"
    "ads fill off\n"
    "call AllAdsInitialize.showadmobrewardedvideo\nframes 40\n"
    "call AllAdsFunctions.showAdMobVidInterstital\n"
    "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
    "call MainMenu.clickfunction LEVELSNEXTBUTTON\ncall MainMenu.clickfunction CARSELECT\n"
    "until scene.name == \"GamePlay\" within 7\nframes 1\n"
    "call GameManager.allFunctions skipbuttonlvloverview\n"
    "call GameManager.allFunctions pausebtn\ncall GameManager.allFunctions resumebtn\n"
    "ads fill on\nwait 1\n"
    "trigger Finish\n"
    "until LevelRewardCount.completePanelButtons[0].active == true within 30\n";

TEST(SecretsInTheLog, NoTokenOrIdentifierIsWritten) {
    ScratchFolder folder;
    const fs::path logFile = folder.path() / "state" / "ridgeline.log";
    fs::create_directories(logFile.parent_path());
    ASSERT_TRUE(Log::openFile(logFile.string()));
    std::vector<std::string> secrets{kToken};
    {
        PlayedGame game(folder.path());
        ASSERT_EQ(game.play("launch\nframes 1\n"), 0) << game.output();
        Engine& engine = game.session().engine();
        auto* messaging = engine.service<services::Messaging>();
        auto* push = engine.service<services::PushService>();
        ASSERT_NE(messaging, nullptr);
        ASSERT_NE(push, nullptr);
        auto* startUp = engine.findObjectOfType<AllAdsInitialize>();
        ASSERT_NE(startUp, nullptr);
        for (const std::string* id :
             {&startUp->appId, &startUp->BannerBig1Id, &startUp->BannerBig2Id, &startUp->BannerNormal1Id,
              &startUp->BannerNormal2Id, &startUp->Rectangle1ID, &startUp->Rectangle2ID,
              &startUp->BannerNative1ID, &startUp->BannerNative2ID, &startUp->Interstitial1Id,
              &startUp->Interstitial2Id, &startUp->Interstitial3Id, &startUp->Interstitial4Id,
              &startUp->Interstitial5Id, &startUp->vidID, &startUp->admobRewardedVideo, &startUp->pushID}) {
            ASSERT_FALSE(id->empty());
            secrets.push_back(*id);
        }
        messaging->injectToken(kToken);
        messaging->injectMessage({"/topics/news", {{"token", kToken}}});
        push->injectOpened({"n-1", "Daily reward", "Your coins are waiting", ""});
        ASSERT_EQ(game.play("frames 2\nexpect log \"Received a registration token\"\n"
                            "expect log \"Push notification opened\"\n"),
                  0)
            << game.output();
        // The rest of the run, a second launch included (the start-up runs again).
        EXPECT_EQ(game.play(std::string("relaunch\n") + kRun), 0) << game.output();
    }
    Log::closeFile();

    const std::string log = readBytes(logFile);
    ASSERT_NE(log.find("HandleRewardBasedVideoClosed"), std::string::npos) << "the run wrote no log";
    std::string analytics;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path() / "state"))
        if (entry.is_regular_file() && entry.path() != logFile) analytics += readBytes(entry.path());
    ASSERT_FALSE(analytics.empty()) << "the run logged no analytics event";
    for (const std::string& secret : secrets) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds " << secret;
        EXPECT_EQ(analytics.find(secret), std::string::npos) << "the analytics hold " << secret;
    }
}

}  // namespace
}  // namespace rl::app::test
