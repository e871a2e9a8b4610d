// The window's events reaching the real level scene (under xvfb-run; skipped without a display):
// keys press the on-screen pedals, a click on the pause button pauses, Escape resumes, losing
// focus pauses, F12 saves a screenshot, closing the window asks the game to quit, and a scenario
// run leaves the player's input out.

#include "app/app_folders.h"
#include "app/game_session.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_parser.h"
#include "app/scenario/scenario_runner.h"
#include "app/window/canvas_fit.h"
#include "app/window/window_front_end.h"
#include "game/level/driving_controls.h"
#include "game/level/game_manager.h"
#include "window/key_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace rl::app {
namespace {

class WindowedInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    }
    void open(bool playerInput) {
        window = std::make_unique<GameWindow>(WindowSettings{1280, 720, false, false});
        front = std::make_unique<WindowFrontEnd>(*window, folders.scratch / "shots", playerInput);
        game = std::make_unique<GameSession>(
            SessionOptions{folders.data, folders.config, folders.state, 3, false});
        game->setFrontEnd(front.get());
        runner = std::make_unique<scenario::ScenarioRunner>(*game, out);
        scenario::registerScenarioExtensions(*runner);
        auto script = scenario::parseScenario(
            "set prefs.str.instruction \"completed\"\n"
            "ads fill off\n"
            "launch\n"
            "wait 6\n"
            "goto GamePlay\n"
            "call GameManager.allFunctions skipbuttonlvloverview\n"
            "frames 2\n",
            "windowed_input");
        ASSERT_EQ(runner->run(std::get<scenario::Script>(script)), 0) << out.str();
        controls = game->engine().findObjectOfType<DrivingControls>();
        ASSERT_NE(controls, nullptr);
    }
    void TearDown() override {
        runner.reset();
        game.reset();
        front.reset();
        window.reset();
    }
    void key(SDL_Scancode code, bool down) { pushKey(code, down); }
    // A left click at a canvas point.
    void click(Vec2 canvas) {
        int w = 0, h = 0;
        window->size(w, h);
        const Vec2 at = fitCanvas(static_cast<float>(w), static_cast<float>(h)).toWindow(canvas);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&e);
        }
    }
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&e);
    }
    bool panelShown(int panel) const {
        return GameManager::instance->gamePlayPanels[static_cast<std::size_t>(panel)]->activeSelf();
    }

    AppFolders folders = AppFolders::forScenario("");
    std::ostringstream out;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<WindowFrontEnd> front;
    std::unique_ptr<GameSession> game;
    std::unique_ptr<scenario::ScenarioRunner> runner;
    DrivingControls* controls = nullptr;
};

TEST_F(WindowedInput, KeysClicksEscapeFocusAndCloseReachTheGame) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_TRUE(panelShown(GameManager::HudPanel));
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_LEFT, true);
    runner->runFrame();
    EXPECT_TRUE(controls->gasButton->pressed);
    EXPECT_TRUE(controls->leftButton->pressed);
    key(SDL_SCANCODE_W, false);
    runner->runFrame();
    EXPECT_FALSE(controls->gasButton->pressed);
    EXPECT_TRUE(controls->leftButton->pressed);
    key(SDL_SCANCODE_LEFT, false);

    click({1220, 120});  // the pause button
    runner->runFrame();
    EXPECT_TRUE(panelShown(GameManager::PausePanel));
    key(SDL_SCANCODE_ESCAPE, true);  // the pause panel's way back: resume
    runner->runFrame();
    EXPECT_FALSE(panelShown(GameManager::PausePanel));
    EXPECT_TRUE(panelShown(GameManager::HudPanel));

    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    runner->runFrame();
    EXPECT_TRUE(panelShown(GameManager::PausePanel));

    key(SDL_SCANCODE_F12, true);
    runner->runFrame();
    EXPECT_FALSE(std::filesystem::is_empty(folders.scratch / "shots"));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runner->runFrame();
    EXPECT_TRUE(front->closeRequested());
    EXPECT_FALSE(game->running());  // the runner ends a game that asked to quit
}

TEST_F(WindowedInput, AScenarioRunLeavesThePlayersInputOut) {
    ASSERT_NO_FATAL_FAILURE(open(false));
    key(SDL_SCANCODE_W, true);
    click({1220, 120});
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    runner->runFrame();
    EXPECT_FALSE(controls->gasButton->pressed);
    EXPECT_FALSE(panelShown(GameManager::PausePanel));
    key(SDL_SCANCODE_W, false);
}

// The help names the player's keys: a key pressed while the settings screen waits for one shows in
// "How to play" at once, and the gamepad's column fills while a pad is plugged in and empties again.
TEST_F(WindowedInput, HowToPlayNamesTheReboundKeyAndThePadOnlyWhilePluggedIn) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    auto play = [&](const char* text) {
        auto script = scenario::parseScenario(text, "how_to_play");
        ASSERT_EQ(runner->run(std::get<scenario::Script>(script)), 0) << out.str();
    };
    ASSERT_NO_FATAL_FAILURE(
        play("goto MainMenu\ncall SettingsPage.open\nclick SettingsPage.keyButtons[0]\n"));
    key(SDL_SCANCODE_I, true);
    runner->runFrame();
    key(SDL_SCANCODE_I, false);
    runner->runFrame();
    // The How to play table: its header, then action, keys, gamepad per row.
    ASSERT_NO_FATAL_FAILURE(
        play("call SettingsPage.close\nclick MainMenu.allPanels[0][\"HowToPlayButton\"]\n"
             "frames 1\n"
             "expect MainMenu.allPanels[5][\"KeysTable\"].child[2].TextLabel.text == \"I\"\n"
             "expect MainMenu.allPanels[5][\"KeysTable\"].child[3].TextLabel.text == \"\"\n"));

    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(play(
        "frames 2\n"
        "expect MainMenu.allPanels[5][\"KeysTable\"].child[0].TextLabel.text == \"Keyboard and gamepad\"\n"
        "expect MainMenu.allPanels[5][\"KeysTable\"].child[3].TextLabel.text == \"RT or D-pad up\"\n"));
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(
        play("frames 2\n"
             "expect MainMenu.allPanels[5][\"KeysTable\"].child[0].TextLabel.text == \"Keyboard\"\n"
             "expect MainMenu.allPanels[5][\"KeysTable\"].child[3].TextLabel.text == \"\"\n"));
}

}  // namespace
}  // namespace rl::app
