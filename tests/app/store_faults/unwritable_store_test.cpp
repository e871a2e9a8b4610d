// A store the game cannot write: a read-only folder (a bind mount), a full disk (a tiny tmpfs).
// The game plays on from memory, says so once, leaves the old file exactly as it was, and saves
// everything as soon as the disk takes writes again.

#include "app/support/forked_child.h"
#include "app/support/played_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

// Progress made by the game and closed cleanly: 700 coins, vehicle 2, the tutorial done.
constexpr const char* kMakeProgress =
    "set prefs.int.TOTALSCORE 1200\n"
    "set prefs.str.instruction \"completed\"\n"
    "launch\ngoto MainMenu\nframes 1\n"
    "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
    "call MainMenu.clickfunction LEVELSNEXTBUTTON\nset MainMenu.counterCars 1\nframes 1\n"
    "call MainMenu.clickfunction BUYBUTTON\n"
    "expect prefs.int.TOTALSCORE == 700\n";

// With the disk refusing writes: the menu, a purchase of vehicle 3 and a finished level 1, all
// from what the old file held.
constexpr const char* kPlayWithoutSaving =
    "expect prefs.int.TOTALSCORE == 700\n"
    "expect prefs.int.UNLOCKCAR2 == 2\n"
    "wait 6\n"
    "expect scene.name == \"MainMenu\"\n"
    "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
    "call MainMenu.clickfunction LEVELSNEXTBUTTON\nset MainMenu.counterCars 2\nframes 1\n"
    "call MainMenu.clickfunction BUYBUTTON\n"
    "expect prefs.int.UNLOCKCAR3 == 2\n"
    "expect prefs.int.TOTALSCORE == 0\n"
    "goto GamePlay\n"
    "call GameManager.allFunctions skipbuttonlvloverview\n"
    "click GameManager.enigneonbtn\n"
    "trigger coin\ntrigger coin 1\ntrigger Finish\n"
    "until LevelRewardCount.completePanelButtons[0].active == true within 30\n"
    "expect prefs.int.TOTALCOINS == 2\n"
    "expect prefs.int.TOTALSCORE == 2\n"
    "expect prefs.int.UNLOCKLEVELS == 1\n"
    "call GameManager.allFunctions homebtn\n"
    "frames 2\n"
    "expect scene.name == \"MainMenu\"\n";

// Once the disk takes writes: one more purchase, then a relaunch reads everything back.
constexpr const char* kSaveOnceWritable =
    "set prefs.int.TOTALSCORE 1002\n"
    "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
    "call MainMenu.clickfunction LEVELSNEXTBUTTON\nset MainMenu.counterCars 3\nframes 1\n"
    "call MainMenu.clickfunction BUYBUTTON\n"
    "relaunch\n"
    "expect prefs.int.UNLOCKCAR2 == 2\n"
    "expect prefs.int.UNLOCKCAR3 == 2\n"
    "expect prefs.int.UNLOCKCAR4 == 2\n"
    "expect prefs.int.TOTALCOINS == 2\n"
    "expect prefs.int.UNLOCKLEVELS == 1\n"
    "expect prefs.int.TOTALSCORE == 2\n"
    "expect prefs.str.instruction == \"completed\"\n";

// Each test starts from the bytes of a store that a real game wrote and closed, and plants them in
// prefs() under its own fault. The parent does the setup; the bodies run in a forked child, which
// inherits copies of folder and oldFile.
class UnwritableStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(prefs());
        // The old progress is made in a separate folder, so prefs() stays empty until a test puts
        // the file there.
        PlayedGame game(folder.path() / "made");
        ASSERT_EQ(game.play(kMakeProgress), 0) << game.output();
        // Quitting first closes the store, so the bytes read next are the finished file rather
        // than one still in use.
        game.session().quit();
        oldFile = readBytes(game.prefsDir() / "prefs.db");
        ASSERT_FALSE(oldFile.empty());
    }
    fs::path prefs() const { return folder.path() / "game" / "prefs"; }

    // GTEST_SKIP leaves this helper, not the test that called it, so the call has to be the last
    // statement of a test.
    void expectChild(const ChildResult& result) {
        if (result.skipped) GTEST_SKIP() << result.text;
        EXPECT_TRUE(result.text.empty()) << result.text;
    }

    ScratchFolder folder;
    std::string oldFile;
};

TEST_F(UnwritableStoreTest, AReadOnlyFolderPlaysFromMemoryAndSavesOnceWritableAgain) {
    // Written before the bind mount, as the folder takes no files once it is read-only.
    writeBytes(prefs() / "prefs.db", oldFile);
    expectChild(runInChild([&] {
        if (auto error = enterPrivateMounts(); !error.empty()) return error;
        if (auto error = bindReadOnly(prefs()); !error.empty()) return error;
        Checks check;
        // Taken before the game is built, so a file that its start creates would show up as a
        // difference too.
        const auto before = snapshot(prefs());
        PlayedGame game(folder.path() / "game");
        check(game.play("launch\n") == 0, "launch:\n" + game.output());
        const std::string notice = game.session().storeNotice();
        check(notice.find("cannot be saved") != std::string::npos, "the notice: " + notice);
        // The session's text and the label on the loading screen must agree; this has to be read
        // before the next script moves on to MainMenu.
        check(game.loadingNotice() == notice, "the loading screen shows: " + game.loadingNotice());
        check(game.play(kPlayWithoutSaving) == 0, "playing on:\n" + game.output());
        // The text matches both "cannot be saved" and "could not be saved", so a total of 1 means
        // that the purchase and the finished level added no second report. It is counted before
        // the relaunch below, since the captured lines start afresh with a launch.
        check(logLinesWith("be saved") == 1, "reports: " + std::to_string(logLinesWith("be saved")));
        check(snapshot(prefs()) == before, "the read-only folder changed");

        if (auto error = remountWritable(prefs()); !error.empty()) return error;
        // The script sets 1002 coins, buys vehicle 4 and expects 2 after the relaunch, so 1000
        // were spent and the result came from the file. Vehicle 3 and level 1, gained while saving
        // failed, must be there as well.
        check(game.play(kSaveOnceWritable) == 0, "saving again:\n" + game.output());
        check(game.session().storeNotice().empty(), "told again: " + game.session().storeNotice());
        return check.failures();
    }));
}

TEST_F(UnwritableStoreTest, AFullDiskLeavesTheOldFileUntouchedAndSavesWhenSpaceReturns) {
    expectChild(runInChild([&] {
        if (auto error = enterPrivateMounts(); !error.empty()) return error;
        // The order matters: the mount hides what the folder held, so the old file is written onto
        // the new disk, and the filler then takes the space that is left.
        if (auto error = mountTinyDisk(prefs(), 64 * 1024); !error.empty()) return error;
        writeBytes(prefs() / "prefs.db", oldFile);
        if (!fillDisk(prefs() / "filler")) return std::string("could not fill the disk");
        Checks check;
        PlayedGame game(folder.path() / "game");
        check(game.play("launch\n") == 0, "launch:\n" + game.output());
        const std::string notice = game.session().storeNotice();
        check(notice.find("cannot be saved") != std::string::npos, "the notice: " + notice);
        check(game.loadingNotice() == notice, "the loading screen shows: " + game.loadingNotice());
        check(game.play(kPlayWithoutSaving) == 0, "playing on:\n" + game.output());
        check(logLinesWith("be saved") == 1, "reports: " + std::to_string(logLinesWith("be saved")));
        // Read inside the child, where the tiny disk is visible, and before space returns, because
        // the next script is expected to change the file.
        check(readBytes(prefs() / "prefs.db") == oldFile, "the old file changed on the full disk");

        fs::remove(prefs() / "filler");
        check(game.play(kSaveOnceWritable) == 0, "saving again:\n" + game.output());
        return check.failures();
    }));
}

// The disk fills while the game plays: the first failed save is reported, the next ones are not,
// and what was saved before stays readable.
TEST_F(UnwritableStoreTest, ADiskThatFillsDuringPlayIsReportedOnceAndLosesNothing) {
    expectChild(runInChild([&] {
        if (auto error = enterPrivateMounts(); !error.empty()) return error;
        if (auto error = mountTinyDisk(prefs(), 64 * 1024); !error.empty()) return error;
        writeBytes(prefs() / "prefs.db", oldFile);
        Checks check;
        PlayedGame game(folder.path() / "game");
        check(game.play("launch\n") == 0, "launch:\n" + game.output());
        // The launch must be silent here; without this check a report from startup could be
        // mistaken for one from play.
        check(game.session().storeNotice().empty(), "a notice with room on the disk");
        if (!fillDisk(prefs() / "filler")) return std::string("could not fill the disk");
        check(game.play(kPlayWithoutSaving) == 0, "playing on:\n" + game.output());
        // This longer text leaves out the launch wording, "cannot be saved", and counts the
        // failures met during play: the purchase and the finished level together give one line.
        check(logLinesWith("could not be saved") == 1,
              "reports: " + std::to_string(logLinesWith("could not be saved")));

        fs::remove(prefs() / "filler");
        check(game.play(kSaveOnceWritable) == 0, "saving again:\n" + game.output());
        return check.failures();
    }));
}

}  // namespace
}  // namespace rl::app::test
