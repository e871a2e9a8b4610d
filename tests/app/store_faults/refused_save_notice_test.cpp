// A save the disk refuses while the game plays is told to the player on screen, once, over the
// scene they are in: the log keeps the cause, the game plays on.
#include "app/support/forked_child.h"
#include "app/support/played_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

TEST(RefusedSaveNoticeTest, APurchaseOnAFullDiskIsToldOnScreen) {
    ScratchFolder folder;
    const fs::path prefs = folder.path() / "game" / "prefs";
    fs::create_directories(prefs);
    const ChildResult result = runInChild([&] {
        // An empty string means the step worked; other text ends the body early, and the parent
        // reports it as a skip or a failure.
        if (auto error = enterPrivateMounts(); !error.empty()) return error;
        if (auto error = mountTinyDisk(prefs, 64 * 1024); !error.empty()) return error;
        Checks check;
        PlayedGame game(folder.path() / "game");
        // The launch runs while the disk has room, so the inactive panel is the baseline: a notice
        // seen later comes from the purchase, which the 1200 coins pay for.
        check(game.play("set prefs.int.TOTALSCORE 1200\nset prefs.str.instruction \"completed\"\nlaunch\n"
                        "goto MainMenu\nframes 1\nexpect PlayerNotice.panel.active == false\n") == 0,
              "launch:\n" + game.output());
        // The filler goes in after the launch; on a disk already full the store would be refused
        // at startup, with its own notice on the loading screen.
        if (!fillDisk(prefs / "filler")) return std::string("could not fill the disk");
        // The panel must be up right after the buy button and gone after 4.5 seconds, with the
        // scene still MainMenu.
        const int status = game.play(
            "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
            "call MainMenu.clickfunction LEVELSNEXTBUTTON\nset MainMenu.counterCars 1\nframes 1\n"
            "call MainMenu.clickfunction BUYBUTTON\n"
            "expect PlayerNotice.panel.active == true\n"
            "expect PlayerNotice.label.text == \"Your progress could not be saved right now; the game goes "
            "on and will keep trying.\"\n"
            "wait 4.5\n"
            "expect PlayerNotice.panel.active == false\n"
            "expect scene.name == \"MainMenu\"\n");
        check(status == 0, "the purchase (" + std::to_string(status) + "):\n" + game.output());
        return check.failures();
    });
    // GTEST_SKIP returns from the function it stands in, so it has to run here in the parent's
    // test body.
    if (result.skipped) GTEST_SKIP() << result.text;
    EXPECT_TRUE(result.text.empty()) << result.text;
}

}  // namespace
}  // namespace rl::app::test
