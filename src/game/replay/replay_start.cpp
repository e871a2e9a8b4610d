/*
 * Passes a recording to the next level scene through statics of MainMenu and RunRecorder.
 * RunRecorder::awake picks the run up there, so they are set before the scene is asked for.
 */
#include "game/replay/replay_start.h"

#include "game/menu/main_menu.h"
#include "game/replay/run_recorder.h"
#include "game/state/game_rules.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"

#include <string>

namespace game {

void startReplay(rl::Engine& engine, RunRecording run, bool watch) {
    rl::Log::info("replay: level " + std::to_string(run.level + 1) + " with vehicle " +
                  std::to_string(run.vehicle + 1) + (watch ? ", watched" : ""));
    // Must come before carSelected is overwritten below; RunRecorder::onDestroy puts it back.
    if (watch) RunRecorder::carBeforeWatch = MainMenu::carSelected;
    MainMenu::levelSelected = run.level;
    MainMenu::carSelected = run.vehicle;
    RunRecorder::replayNext = std::move(run);
    RunRecorder::watchNext = watch;
    // The new level begins at full speed, whatever scale the current scene had.
    engine.setTimeScale(TimeScaleNormal);
    engine.loadScene(GamePlaySceneName);
}

}  // namespace game
