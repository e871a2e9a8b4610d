/*
 * Drives a recorded run through the real game and judges it by one number, the step at which it
 * finishes; it also writes out the run a headless game has just driven. The replay reads its file
 * before any game starts, launches through a short scenario script, hands the recording over,
 * waits for a scene to load and then runs frames until a result shows. The recorder and the game's
 * statics supply what it prints, so they are read before the session quits.
 */
#include "app/headless_replay.h"

#include "app/app_folders.h"
#include "app/game_session.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_runner.h"
#include "game/level/game_manager.h"
#include "game/replay/replay_codec.h"
#include "game/replay/replay_start.h"
#include "game/replay/run_recorder.h"
#include "game/state/game_rules.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace rl::app {
namespace {

// The replay's level starts past the first-time instructions, as every run after the first does.
constexpr const char* kStart = R"(set prefs.str.instruction "completed"
launch
)";

// After the recorded steps, this long for the result panel to show (the finish sequence).
constexpr int kFramesAfterEnd = 60 * 12;

// False when there is no GameManager, so the frame loop may ask at any point.
bool resultShown() {
    const GameManager* gm = GameManager::instance.get();
    return gm &&
           (gm->panelShown(GameManager::CompletePanel) || gm->panelShown(GameManager::FailedPanel) ||
            gm->panelShown(GameManager::OutOfLivesPanel) || gm->panelShown(GameManager::OutOfFuelPanel));
}

}  // namespace

// Prefers the live recorder's run, unless that recorder is itself playing a recording back, and
// otherwise falls back on the static lastRun, which needs no live recorder. The pointer refers to
// the run where it is kept; nothing here copies it before the write.
std::string saveLastRun(const std::string& file) {
    RunRecorder* live = RunRecorder::instance.get();
    const game::RunRecording* run = live && !live->replaying() ? &live->runToKeep() : nullptr;
    if (!run && RunRecorder::lastRun) run = &*RunRecorder::lastRun;
    if (!run) return "no run was driven to record";
    return game::writeReplayFile(file, *run);
}

int runHeadlessReplay(const Options& options) {
    auto read = game::readReplayFile(options.replayFile);
    if (auto* error = std::get_if<std::string>(&read)) {
        std::cerr << "ridgeline: " << *error << '\n';
        return 2;
    }
    game::RunRecording recorded = std::get<game::RunRecording>(std::move(read));

    AppFolders folders = AppFolders::forScenario(options.prefsDir);
    Log::openFile((folders.state / "ridgeline.log").string());
    // A seed on the command line wins over the recorded one.
    SessionOptions session{folders.data, folders.config, folders.state,
                           options.seed ? options.seed : recorded.seed, true};
    session.throwawayStore = options.prefsDir.empty();
    GameSession game(session);
    std::ostringstream quiet;
    scenario::ScenarioRunner runner(game, quiet);
    scenario::registerScenarioExtensions(runner);
    if (runner.run(std::get<scenario::Script>(scenario::parseScenario(kStart, "replay"))) != 0 ||
        !game.running()) {
        std::cerr << "ridgeline: the game did not start:\n" << quiet.str();
        return 2;
    }
    Engine& engine = game.engine();
    // Taken before startReplay, so that a scene it loads at once still changes the count and ends
    // the wait below.
    const std::uint64_t before = engine.scenesLoaded();
    game::startReplay(engine, recorded);
    while (game.running() && engine.scenesLoaded() == before) runner.runFrame();
    int after = 0;
    // Once the recorded steps are used up, the loop ends at the result panel or after 720 further
    // frames, whichever comes first. The counter grows in that phase alone, because the earlier
    // returns and the && skip the increment.
    auto playing = [&] {
        const RunRecorder* r = RunRecorder::instance.get();
        if (!r || !game.running()) return false;
        if (!r->replayDone()) return true;
        return !resultShown() && after++ < kFramesAfterEnd;
    };
    while (playing()) runner.runFrame();

    const RunRecorder* replay = RunRecorder::instance.get();
    // -1 means no finish and also stands in when there is no recorder; holds asks for the recorder
    // as well, so that case cannot match a recording whose finishStep is -1.
    const std::int32_t finish = replay ? replay->finishStepSeen() : -1;
    const bool holds = replay && replay->replayDone() && finish == recorded.finishStep;
    // Level and vehicle count from 0 in the recording and from 1 in print: level 0 reads as level
    // 1.
    std::printf("ridgeline %s: replay of level %d with vehicle %d, %zu steps: ", RL_VERSION,
                recorded.level + 1, recorded.vehicle + 1, recorded.steps.size());
    if (finish >= 0) {
        const float seconds = GameManager::levelTotaltimer;
        std::printf("finished at step %d in %s (%.2f s), %d coins", finish,
                    GameManager::clockText(seconds).c_str(), seconds, GameManager::levelsCoinsCounter);
    } else {
        std::printf("not finished");
    }
    if (holds)
        std::printf("; as recorded\n");
    else if (recorded.finished())
        std::printf("; the recorded run finished at step %d in %.2f s: the replay differs\n",
                    recorded.finishStep, recorded.seconds);
    else
        std::printf("; the recorded run did not finish: the replay differs\n");
    game.quit();
    Log::closeFile();
    return holds ? 0 : 1;
}

}  // namespace rl::app
