// The settings file as the game reads it at start: a damaged file is set aside whole and the game
// starts on the defaults; a world-clock address that is no web address is never fetched, and the
// daily reward gives up as it does without a service. Run on the session itself: the scenario
// runner would point the game at its own world-clock service.

#include "app/game_session.h"
#include "app/support/played_game.h"
#include "game/menu/daily_rewards.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/services/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

struct Started {
    std::string scene;
    bool rewardGaveUp = false;
    std::string rewardError;  // why the world clock was not read
};

// Launches on FOLDER and plays 6 s of frames, then (real time, a few seconds at most) until the
// daily reward has its answer or has given up.
Started startOn(const fs::path& folder) {
    SessionOptions options{folder / "prefs", folder / "config", folder / "state", 1, true};
    GameSession session(options);
    Started out;
    if (!session.launch()) return out;
    for (int frame = 0; frame < 360; ++frame) session.runFrame(1.0 / 60.0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto* rewards = session.engine().findObjectOfType<DailyRewards>();
    while (rewards && !rewards->isErrorConnect && !rewards->isInitialized &&
           std::chrono::steady_clock::now() < deadline) {
        session.runFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    out.scene = session.engine().activeScene() ? session.engine().activeScene()->name() : "";
    out.rewardGaveUp = rewards && rewards->isErrorConnect;
    out.rewardError = rewards ? rewards->errorMessage : "";
    return out;
}

TEST(SettingsAtStart, ADamagedFileIsSetAsideWholeAndTheGameStartsOnTheDefaults) {
    ScratchFolder folder;
    fs::create_directories(folder.path() / "config");
    const fs::path file = services::Settings::fileIn(folder.path() / "config");
    const std::string damaged = "{\"worldClockUrl\": \"https://example.com/api/json/est/now\", \"fullscr";
    writeBytes(file, damaged);
    const Started started = startOn(folder.path());
    EXPECT_EQ(started.scene, "MainMenu");
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(folder.path() / "config")) {
        if (entry.path().filename().string().rfind("settings.json.damaged-", 0) != 0) continue;
        ++copies;
        EXPECT_EQ(readBytes(entry.path()), damaged);
    }
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(Log::contains("Settings: ")) << "the set-aside is not logged";
}

// A local file that holds a good answer: were it read, the reward would start from it.
TEST(SettingsAtStart, AWorldClockAddressThatIsNoWebAddressIsNeverFetched) {
    ScratchFolder answers;
    const fs::path answer = answers.path() / "now.json";
    writeBytes(answer, R"({"currentDateTime": "2026-12-23T05:00-05:00"})");
    const std::string urls[] = {"file://" + answer.string(), answer.string(), "ftp://127.0.0.1:1/now",
                                "gopher://127.0.0.1:1/"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        ScratchFolder folder;
        fs::create_directories(folder.path() / "config");
        writeBytes(services::Settings::fileIn(folder.path() / "config"),
                   "{\"worldClockUrl\": \"" + url + "\"}");
        const Started started = startOn(folder.path());
        EXPECT_EQ(started.scene, "MainMenu");
        EXPECT_TRUE(started.rewardGaveUp) << "the daily reward was answered";
        // Refused before any transfer, not read and then found wanting.
        EXPECT_EQ(started.rewardError.find("HTTP status"), std::string::npos) << started.rewardError;
        EXPECT_TRUE(Log::contains("Error Loading World Clock:"));
    }
}

}  // namespace
}  // namespace rl::app::test
