#include "app/headless_game.h"

#include "app/app_folders.h"
#include "app/game_session.h"
#include "app/headless_replay.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_runner.h"
#include "game/level/game_manager.h"
#include "game/level/level_reward_count.h"
#include "game/state/saved_keys.h"
#include "platform/engine/base/log.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace rl::app {
namespace {

// The game plays itself as a player would: the loading screen, the menu's road to level 0 with
// vehicle 1, the instructions and the overview, then the built-in driver to the finish and the tally.
constexpr const char* kDemo = R"(launch
wait 6
call MainMenu.clickfunction PLAY
call MainMenu.forDayLevels 0
call MainMenu.clickfunction LEVELSNEXTBUTTON
call MainMenu.clickfunction CARSELECT
until scene.name == "GamePlay" within 10
frames 1
call GameManager.allFunctions skipbuttonlvloverview
click GameManager.enigneonbtn
autopilot on
until GameManager.gamePlayPanels[2].active == true within 900
until LevelRewardCount.completePanelButtons[0].active == true within 60
autopilot off
)";

}  // namespace

int runHeadlessGame(const Options& options) {
    // A demo must not spend or earn in a player's own progress: it plays on a fresh store unless
    // --prefs-dir names one.
    AppFolders folders = AppFolders::forScenario(options.prefsDir);
    Log::openFile((folders.state / "ridgeline.log").string());
    auto parsed = scenario::parseScenario(kDemo, "demo");
    const auto& script = std::get<scenario::Script>(parsed);

    SessionOptions session{folders.data, folders.config, folders.state, options.seed, true};
    session.throwawayStore = options.prefsDir.empty();  // the store is in the scratch folder
    GameSession game(session);
    std::ostringstream quiet;
    scenario::ScenarioRunner runner(game, quiet);
    scenario::registerScenarioExtensions(runner);
    const int status = runner.run(script);
    // No screen shows the loading scene's notice here: the player reads it on the terminal.
    if (!game.storeNotice().empty()) std::cerr << "ridgeline: " << game.storeNotice() << '\n';
    if (status != 0 || !game.running()) {
        std::cerr << "ridgeline: the headless game did not finish level 1:\n" << quiet.str();
        return 1;
    }
    const float seconds = GameManager::levelTotaltimer;
    const int record = game.store().getInt(game::keys::stars(0));
    const int stars = record >= 4 ? record - 3 : 0;
    std::printf("ridgeline %s: level 1 finished in %s (%.2f s), %d star%s, %d coins\n", RL_VERSION,
                GameManager::clockText(seconds).c_str(), seconds, stars, stars == 1 ? "" : "s",
                GameManager::levelsCoinsCounter);
    game.quit();
    Log::closeFile();
    if (!options.recordFile.empty()) {
        if (const std::string error = saveLastRun(options.recordFile); !error.empty()) {
            std::cerr << "ridgeline: " << error << '\n';
            return 1;
        }
        std::printf("ridgeline: the run is kept in %s\n", options.recordFile.c_str());
    }
    return 0;
}

}  // namespace rl::app
