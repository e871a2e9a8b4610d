/*
 * Writes a recorded run to a file, or reads one and steps the game until a scene has loaded.
 * addReplayCommands registers save and play as handlers that return a text, empty from play when
 * it has no error to report. save picks its run from the static state of RunRecorder, while play
 * advances the game through the runner's own frames.
 */
#include "app/scenario/replay_commands.h"

#include "app/scenario/scenario_runner.h"
#include "game/replay/replay_codec.h"
#include "game/replay/replay_start.h"
#include "game/replay/run_recorder.h"
#include "platform/engine/engine.h"

#include <filesystem>

namespace rl::app::scenario {
namespace {

constexpr int kMaxLoadFrames = 600;

std::filesystem::path replayPath(ScenarioRunner& runner, const std::string& name) {
    const std::filesystem::path file(name);
    return file.is_absolute() ? file : runner.session().options().prefsDir / file;
}

std::string save(ScenarioRunner& runner, const Command& c) {
    RunRecorder* live = RunRecorder::instance.get();
    // A recorder that is replaying does not count as a live run, so save then falls back to
    // lastRun.
    const game::RunRecording* run = live && !live->replaying() ? &live->runToKeep() : nullptr;
    if (!run && RunRecorder::lastRun) run = &*RunRecorder::lastRun;
    if (!run) return "replay save: no run has been driven yet";
    return game::writeReplayFile(replayPath(runner, c.text), *run);
}

std::string play(ScenarioRunner& runner, const Command& c) {
    GameSession& session = runner.session();
    if (!session.running()) return "'replay play' needs a running game: use launch first";
    auto read = game::readReplayFile(replayPath(runner, c.text));
    if (auto* error = std::get_if<std::string>(&read)) return "replay play: " + *error;
    Engine& engine = session.engine();
    // Read before startReplay so that a load inside that call is noticed too.
    const std::uint64_t before = engine.scenesLoaded();
    game::startReplay(engine, std::move(std::get<game::RunRecording>(read)));
    // The frame limit keeps this from looping forever when no scene loads.
    for (int frames = 0; session.running() && engine.scenesLoaded() == before && frames < kMaxLoadFrames;
         ++frames)
        runner.runFrame();
    if (session.running()) runner.runFrame();  // the level's first frame
    return {};
}

}  // namespace

void addReplayCommands(ScenarioRunner& runner) {
    ScenarioRunner* r = &runner;
    runner.addCommand(CommandKind::ReplaySave, [r](const Command& c) { return save(*r, c); });
    runner.addCommand(CommandKind::ReplayPlay, [r](const Command& c) { return play(*r, c); });
}

}  // namespace rl::app::scenario
