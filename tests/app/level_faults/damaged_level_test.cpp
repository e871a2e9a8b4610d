// A level file filled with garbage, or a FIFO where a level file belongs. In a player's window the
// game says "This level could not be loaded" and goes back to the level map, everything else
// playable; headless and in scenarios the run ends with exit 1 and the exact error. Nothing waits
// on the FIFO.
#include "app/crash/game_process.h"
#include "app/support/played_game.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDamaged = 16;  // 0-based; level 17 for the player
constexpr int kFifo = 18;

std::string levelFile(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", index);
    return name;
}

// A copy of the game's assets with one level filled with garbage and another a FIFO, chosen
// through RIDGELINE_ASSETS for this process and the games it starts.
class DamagedLevelTest : public ::testing::Test {
protected:
    DamagedLevelTest() {
        const fs::path source = fs::path(RL_SOURCE_DIR) / "assets";
        fs::copy(source, assets, fs::copy_options::recursive);
        std::ofstream(assets / "levels" / levelFile(kDamaged), std::ios::binary | std::ios::trunc)
            << std::string(3000, '\x9c') << "garbage";
        fs::remove(assets / "levels" / levelFile(kFifo));
        ::mkfifo((assets / "levels" / levelFile(kFifo)).c_str(), 0600);
        if (const char* old = std::getenv("RIDGELINE_ASSETS")) m_old = old;
        ::setenv("RIDGELINE_ASSETS", assets.c_str(), 1);
    }
    ~DamagedLevelTest() override {
        if (m_old)
            ::setenv("RIDGELINE_ASSETS", m_old->c_str(), 1);
        else
            ::unsetenv("RIDGELINE_ASSETS");
    }
    static std::string play(int level) {
        return "set prefs.str.instruction \"completed\"\nset prefs.int.UNLOCKLEVELS 20\nlaunch\ngoto "
               "MainMenu\n"
               "frames 1\ncall MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels " +
               std::to_string(level) +
               "\ncall MainMenu.clickfunction LEVELSNEXTBUTTON\ncall MainMenu.clickfunction CARSELECT\nwait "
               "5.5\n";
    }

    ScratchFolder folder;
    fs::path assets = folder.path() / "assets";
    std::optional<std::string> m_old;
};

TEST_F(DamagedLevelTest, InAPlayersWindowTheMapComesBackWithAMessage) {
    PlayedGame game(folder.path() / "game", nullptr, true);
    const std::string error = levelFile(kDamaged) + ": not valid JSON";
    for (int broken : {kDamaged, kFifo}) {
        SCOPED_TRACE(broken);
        ASSERT_EQ(
            game.play(play(broken) + "expect scene.name == \"MainMenu\"\n"
                                     "expect MainMenu.allPanels[1].active == true\n"
                                     "expect MainMenu.allPanels[3].active == false\n"
                                     "expect PlayerNotice.panel.active == true\n"
                                     "expect PlayerNotice.label.text == \"This level could not be loaded\"\n"
                                     "wait 4.5\n"
                                     "expect PlayerNotice.panel.active == false\n"),
            0)
            << game.output();
    }
    EXPECT_EQ(logLinesWith(levelFile(kFifo) + " is a FIFO, not a file"), 1);
    // Everything else plays: another level loads, and a level's next button into the damaged one
    // comes back to the map the same way.
    ASSERT_EQ(game.play(play(kDamaged - 1) +
                        "expect scene.name == \"GamePlay\"\n"
                        "call GameManager.allFunctions nextbtn\n"
                        "frames 3\n"
                        "expect scene.name == \"MainMenu\"\n"
                        "expect MainMenu.allPanels[1].active == true\n"
                        "expect PlayerNotice.panel.active == true\n"
                        "expect log \"" +
                        error + "\"\n"),
              0)
        << game.output();
}

TEST_F(DamagedLevelTest, HeadlessTheRunEndsWithExitOneAndTheExactError) {
    const fs::path scenario = folder.path() / "damaged.scenario";
    std::ofstream(scenario) << play(kDamaged);
    const GameRun run = playScenario(scenario, folder.path() / "prefs", folder.path(), -1.0, 60.0);
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_NE(run.output.find(": the game failed: level " + std::to_string(kDamaged) + ": " +
                              (assets / "levels" / levelFile(kDamaged)).string() + ": not valid JSON"),
              std::string::npos)
        << run.output;

    // The FIFO among the levels stops nothing that does not play it.
    const fs::path fine = folder.path() / "fine.scenario";
    std::ofstream(fine) << play(0) << "expect scene.name == \"GamePlay\"\n";
    const GameRun other = playScenario(fine, folder.path() / "prefs2", folder.path(), -1.0, 60.0);
    EXPECT_FALSE(other.killed) << "it hung";
    EXPECT_EQ(other.exitStatus, 0) << other.output;
}

}  // namespace
}  // namespace rl::app::test
