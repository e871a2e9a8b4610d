// What recording costs a level: level 1 driven by the built-in driver from the engine button to the
// win panel, with the run recorded (as every level is) and with the recorder's tap taken away; and
// the replay of that run, which takes the driver's place. BENCHMARKS.md keeps the figures.

#include "game/level/game_manager.h"
#include "game/replay/replay_start.h"
#include "game/replay/run_recorder.h"
#include "game_fixture.h"
#include "platform/vehicle/step_tap.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFrameLimit = 60 * 120;

bool levelWon() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->panelShown(GameManager::CompletePanel);
}

// Frames of the level until the win panel; how many ran.
int driveToTheWin(bench::BenchGame& game) {
    int frames = 0;
    while (!levelWon() && frames++ < kFrameLimit) game.session().runFrame(1.0 / 60.0);
    return frames;
}

void BM_DrivenLevel(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    bench::BenchGame game;
    std::string error;
    if (!game.play("set prefs.str.instruction \"completed\"\nlaunch\n", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.play("goto GamePlay\ncall GameManager.allFunctions skipbuttonlvloverview\n"
                       "click GameManager.enigneonbtn\nautopilot on\n",
                       error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!recording) game.engine().setService<rl::vehicle::StepTap>(nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(driveToTheWin(game));
    }
}
BENCHMARK(BM_DrivenLevel)->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReplayedLevel(benchmark::State& state) {
    bench::BenchGame game;
    std::string error;
    if (!game.play(
            "set prefs.str.instruction \"completed\"\nlaunch\ngoto GamePlay\n"
            "call GameManager.allFunctions skipbuttonlvloverview\nclick GameManager.enigneonbtn\n"
            "autopilot on\nuntil GameManager.gamePlayPanels[2].active == true within 900\nautopilot off\n",
            error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const game::RunRecording run = RunRecorder::instance->runToKeep();
    for (auto _ : state) {
        state.PauseTiming();
        game::startReplay(game.engine(), run);
        game.session().runFrame(1.0 / 60.0);
        game.session().runFrame(1.0 / 60.0);
        state.ResumeTiming();
        driveToTheWin(game);
    }
}
BENCHMARK(BM_ReplayedLevel)->Unit(benchmark::kMillisecond);

// The recorder's share of one fixed step: the tap as the vehicle calls it, keeping the step.
void BM_RecordOneStep(benchmark::State& state) {
    bench::BenchGame game;
    std::string error;
    if (!game.play("set prefs.str.instruction \"completed\"\nlaunch\ngoto GamePlay\n", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* tap = game.engine().service<rl::vehicle::StepTap>();
    auto* registry = rl::vehicle::VehicleRegistry::of(game.engine());
    rl::vehicle::VehicleController* car = registry ? registry->playerVehicle() : nullptr;
    if (!tap || !car) {
        state.SkipWithError("no recorder or no vehicle");
        return;
    }
    rl::vehicle::StepControls controls;
    float steer = 0.0f;
    for (auto _ : state) {
        steer = steer > 1.0f ? -1.0f : steer + 0.01f;  // a change every step: the dearest case
        controls.input.steer = steer;
        controls.input.throttle = 1.0f;
        tap->onStep(*car, controls);
        benchmark::DoNotOptimize(controls);
    }
}
BENCHMARK(BM_RecordOneStep);

}  // namespace

BENCHMARK_MAIN();
