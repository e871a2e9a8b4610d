// The help pages name the player's own bindings: the menu's "How to play" and the level's
// instruction pages read the keys from the settings file, follow a rebinding made while the game
// runs, and name the gamepad's buttons only while one is plugged in.

#include "app/support/played_game.h"
#include "game/level/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text_label.h"
#include "platform/services/input_devices.h"
#include "platform/services/key_bindings.h"
#include "platform/services/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

class BoundKeys : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.path() / "config");
        // The player drives with I and brakes with the pad's Y; the rest as installed.
        writeBytes(services::Settings::fileIn(folder.path() / "config"),
                   R"({"keyGas": "I", "keyLeft": "Left,J", "padBrake": "y"})");
        game = std::make_unique<PlayedGame>(folder.path());
    }
    void TearDown() override { game.reset(); }
    int play(const std::string& text) {
        const int status = game->play(text);
        EXPECT_EQ(status, 0) << game->output();
        return status;
    }
    void plugGamepad(bool in) {
        game->session().engine().service<services::InputDevices>()->setGamepadConnected(in);
    }
    // A phone or tablet without a keyboard, or one where a key was pressed (the window decides).
    void keyboardAtHand(bool present) {
        game->session().engine().service<services::InputDevices>()->setKeyboardPresent(present);
    }
    void rebind(const std::string& settingsKey, const std::string& name) {
        Engine& e = game->session().engine();
        auto* capture = e.service<services::BindingCapture>();
        capture->listen(settingsKey);
        capture->capture(*e.service<services::Settings>(), name);
    }

    ScratchFolder folder;
    std::unique_ptr<PlayedGame> game;
};

// The How to play panel's table of keys: the header, then per row the action, the keys and the
// gamepad's buttons.
constexpr const char* kPanel = "MainMenu.allPanels[5]";
constexpr const char* kTable = "MainMenu.allPanels[5][\"KeysTable\"]";
std::string keysHeader() { return std::string(kTable) + ".child[0].TextLabel.text"; }
std::string keyboard(int rowIndex) {
    return std::string(kTable) + ".child[" + std::to_string(2 + 3 * rowIndex) + "].TextLabel.text";
}
std::string gamepad(int rowIndex) {
    return std::string(kTable) + ".child[" + std::to_string(3 + 3 * rowIndex) + "].TextLabel.text";
}

TEST_F(BoundKeys, HowToPlayNamesTheSavedKeysAndTheGamepadOnlyWhilePluggedIn) {
    play(
        "set prefs.str.instruction \"completed\"\nads fill off\nlaunch\nuntil scene.name == \"MainMenu\" "
        "within 8\n"
        "click MainMenu.allPanels[0][\"HowToPlayButton\"]\nframes 1\n"
        "expect " +
        std::string(kPanel) +
        ".active == true\n"
        "expect " +
        keysHeader() +
        " == \"Keyboard\"\n"
        "expect " +
        keyboard(0) +
        " == \"I\"\n"
        "expect " +
        keyboard(1) +
        " == \"Down arrow or S\"\n"
        "expect " +
        keyboard(2) +
        " == \"Left arrow or J / Right arrow or D\"\n"
        "expect " +
        keyboard(4) +
        " == \"L-Shift or R-Shift\"\n"
        "expect " +
        keyboard(5) +
        " == \"Escape\"\n"
        "expect " +
        gamepad(0) +
        " == \"\"\n"
        "expect " +
        gamepad(5) + " == \"\"\n");
    plugGamepad(true);
    play(
        "frames 1\n"
        "expect " +
        keysHeader() +
        " == \"Keyboard and gamepad\"\n"
        "expect " +
        gamepad(0) +
        " == \"RT or D-pad up\"\n"
        "expect " +
        gamepad(1) +
        " == \"Y\"\n"
        "expect " +
        gamepad(2) +
        " == \"Left stick, D-pad left / D-pad right\"\n"
        "expect " +
        gamepad(5) + " == \"Start or Back\"\n");
    plugGamepad(false);
    play(
        "frames 1\n"
        "expect " +
        keysHeader() +
        " == \"Keyboard\"\n"
        "expect " +
        gamepad(0) + " == \"\"\n");
}

TEST_F(BoundKeys, ARebindingShowsAtOnceAndAfterARelaunch) {
    play(
        "set prefs.str.instruction \"completed\"\nads fill off\nlaunch\nuntil scene.name == \"MainMenu\" "
        "within 8\n"
        "click MainMenu.allPanels[0][\"HowToPlayButton\"]\nframes 1\n");
    rebind("keyGas", "Keypad 8");  // while the panel is shown
    play("frames 1\nexpect " + keyboard(0) + " == \"Keypad 8\"\n");
    rebind("keyHandbrake", "Return");  // while it is closed
    play(
        "call MainMenu.clickfunction BACKBUTTON\nframes 1\n"
        "click MainMenu.allPanels[0][\"HowToPlayButton\"]\nframes 1\n"
        "expect " +
        keyboard(3) +
        " == \"Return\"\n"
        "relaunch\nuntil scene.name == \"MainMenu\" within 8\n"
        "click MainMenu.allPanels[0][\"HowToPlayButton\"]\nframes 1\n"
        "expect " +
        keyboard(0) +
        " == \"Keypad 8\"\n"
        "expect " +
        keyboard(3) + " == \"Return\"\n");
    // Back to the defaults.
    Engine& e = game->session().engine();
    e.service<services::BindingCapture>()->resetAll(*e.service<services::Settings>());
    play("frames 1\nexpect " + keyboard(0) + " == \"Up arrow or W\"\n");
}

// On a touch-first device the table names the on-screen controls instead of the keys, still with
// the gamepad's buttons beside them while one is plugged in; a key pressed brings the keys back.
TEST_F(BoundKeys, WithoutAKeyboardHowToPlayNamesTheOnScreenControls) {
    play(
        "set prefs.str.instruction \"completed\"\nads fill off\nlaunch\nuntil scene.name == \"MainMenu\" "
        "within 8\n"
        "click MainMenu.allPanels[0][\"HowToPlayButton\"]\nframes 1\n");
    keyboardAtHand(false);
    play("frames 1\nexpect " + keysHeader() + " == \"On screen\"\nexpect " + keyboard(0) +
         " == \"Gas pedal\"\nexpect " + keyboard(5) + " == \"Pause button\"\nexpect " + gamepad(0) +
         " == \"\"\n");
    plugGamepad(true);
    play("frames 1\nexpect " + keysHeader() + " == \"On screen and gamepad\"\nexpect " + keyboard(1) +
         " == \"Brake pedal\"\nexpect " + gamepad(1) + " == \"Y\"\n");
    plugGamepad(false);
    keyboardAtHand(true);
    play("frames 1\nexpect " + keysHeader() + " == \"Keyboard\"\nexpect " + keyboard(0) + " == \"I\"\n");
}

// The level's instruction pages: page 2 is the gas pedal's, page 3 the brake's; the gamepad's
// buttons go on a line of their own.
TEST_F(BoundKeys, TheInstructionPagesNameTheSavedKeys) {
    auto keysOfPage = [](std::size_t page) -> std::string {
        const TextLabel* text = GameManager::instance->instructionsAll.at(page).get();
        for (const GameObject* child : text->gameObject().children())
            if (child->name() == "Keys") return child->getComponent<TextLabel>()->text;
        return "(no keys)";
    };
    play(
        "ads fill off\nlaunch\nwait 6\ngoto GamePlay\n"
        "call GameManager.allFunctions instructionnextbtn\ncall GameManager.allFunctions instructionnextbtn\n"
        "frames 1\nexpect GameManager.instructionsAll[2].active == true\n");
    EXPECT_EQ(keysOfPage(2), "Keyboard: I.");
    plugGamepad(true);
    play("frames 1\n");
    EXPECT_EQ(keysOfPage(2), "Keyboard: I.\nGamepad: RT or D-pad up.");
    play("call GameManager.allFunctions instructionnextbtn\nframes 1\n");
    EXPECT_EQ(keysOfPage(3), "Keyboard: Down arrow or S.\nGamepad: Y.");
    // No keyboard: the page's own text says what to touch; only the gamepad's line stays.
    keyboardAtHand(false);
    play("frames 1\n");
    EXPECT_EQ(keysOfPage(3), "Gamepad: Y.");
    plugGamepad(false);
    play("frames 1\n");
    EXPECT_EQ(keysOfPage(3), "");
}

}  // namespace
}  // namespace rl::app::test
