// The game's own scenes, headless, as the player sees them: a menu frame on each menu panel, a level
// frame without physics while the built-in driver drives, one physics step of the level, and building
// the level scene. Each starts a real session and gets to its scene with scenario lines.
//   cmake -S . -B build-perf -G Ninja -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-perf scene_bench && taskset -c 0 build-perf/bench/scene_bench

#include "game_fixture.h"

#include "game/menu/main_menu.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/physics_system.h"

#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

// From the level's start (its scene just loaded) to the built-in driver under way, on the HUD.
const char* const kDriveOff =
    "call GameManager.allFunctions skipbuttonlvloverview\n"
    "click GameManager.enigneonbtn\n"
    "autopilot on\n"
    "wait 3\n"
    "expect GameManager.gamePlayPanels[0].active == true\n"
    "expect vehicle.speed > 2\n";

// A fresh process to level `level` (0-based), driving.
std::string toLevel(int level) {
    std::string lines = "set prefs.str.instruction \"completed\"\nset prefs.int.UNLOCKLEVELS 19\nlaunch\n";
    lines += "set MainMenu.levelSelected " + std::to_string(level) + "\ngoto GamePlay\n";
    return lines + kDriveOff;
}

// ---- the menu ----

// Panels of the menu as MainMenu numbers them (the showroom with its paint and smoke shop), and the
// commands that show each from the main panel.
void BM_MenuFrame(benchmark::State& state) {
    static const char* const kShow[] = {
        "",                                                                                  // main panel
        "call MainMenu.clickfunction PLAY\n",                                                // level map
        "call MainMenu.clickfunction PLAY\ncall MainMenu.clickfunction LEVELSNEXTBUTTON\n",  // showroom
    };
    const int panel = static_cast<int>(state.range(0));
    bench::BenchGame game;
    std::string error;
    const std::string lines = "launch\nwait 6\nexpect scene.name == \"MainMenu\"\n" +
                              std::string(kShow[panel]) + "frames 120\nexpect MainMenu.allPanels[" +
                              std::to_string(panel) + "].active == true\n";
    if (!game.play(lines, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) game.session().runFrame(kFrame);
    state.counters["behaviours"] =
        static_cast<double>(game.engine().componentsOf(rl::Behaviour::classInfo()).size());
}
BENCHMARK(BM_MenuFrame)
    ->ArgName("panel")
    ->Arg(MainMenu::MainPanel)
    ->Arg(MainMenu::LevelMapPanel)
    ->Arg(MainMenu::ShowroomPanel);

// ---- the level ----

// Every behaviour of the level on the HUD while the built-in driver drives; the fixed steps (the
// behaviours' fixedUpdate and the physics) are switched off, so the vehicle stands where it was.
void BM_LevelFrameWithoutPhysics(benchmark::State& state) {
    bench::BenchGame game;
    std::string error;
    if (!game.play(toLevel(static_cast<int>(state.range(0))), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.engine().setFixedDeltaTime(1e12);
    for (auto _ : state) game.session().runFrame(kFrame);
    state.counters["behaviours"] =
        static_cast<double>(game.engine().componentsOf(rl::Behaviour::classInfo()).size());
}
BENCHMARK(BM_LevelFrameWithoutPhysics)->ArgName("level")->Arg(0)->Arg(19);

// Stamps the start of the physics stage: made last, its fixedUpdate runs after every other one and
// right before the engine's fixed-step hooks, the physics system's first.
class StepStart : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo() {
        static const rl::ClassInfo info =
            rl::ClassBuilder<StepStart>("StepStart", &rl::Behaviour::classInfo()).build();
        return info;
    }
    const rl::ClassInfo& type() const override { return classInfo(); }
    Clock::time_point* at = nullptr;

protected:
    void fixedUpdate() override { *at = Clock::now(); }
};

// One fixed step of the physics system in the level (bodies synced, the world stepped, poses written
// back, trigger entries handed to the behaviours) while the built-in driver drives; timed from the
// last behaviour's fixedUpdate to the hook after the physics system's. The level starts again
// every 1,000 steps, so it measures the road and not the finish.
void BM_LevelPhysicsStep(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::BenchGame game;
    std::string error;
    Clock::time_point start{}, end{};
    auto begin = [&](const std::string& lines) {
        if (!game.play(lines, error)) return false;
        game.engine().createObject("StepStart").addComponent<StepStart>().at = &start;
        return true;
    };
    if (!begin(toLevel(level))) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.engine().addFixedStepHook([&end](double) { end = Clock::now(); });
    int steps = 0;
    for (auto _ : state) {
        start = end = {};
        game.session().runFrame(0.02);
        if (end == Clock::time_point{} || start == Clock::time_point{}) {
            state.SkipWithError("the frame held no physics step");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (++steps == 1000) {
            steps = 0;
            if (!begin(std::string("goto GamePlay\n") + kDriveOff)) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
    }
    if (auto* physics = rl::physics::PhysicsSystem::of(game.engine()))
        state.counters["bodies"] = static_cast<double>(physics->trackedCount());
}
BENCHMARK(BM_LevelPhysicsStep)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(19)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The level scene made again, as a restart does: the old one torn down, the new one built with its
// track (terrain, road, gates, pickups) and its first frame run, the first physics step included
// (which makes the bodies). The level data itself is read and built once per process, before.
void BM_BuildGamePlayScene(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::BenchGame game;
    std::string error;
    if (!game.play(toLevel(level), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rl::Engine& engine = game.engine();
    for (auto _ : state) {
        const std::uint64_t loaded = engine.scenesLoaded();
        engine.loadScene("GamePlay");
        while (engine.scenesLoaded() == loaded) game.session().runFrame(kFrame);
        game.session().runFrame(0.02);
    }
    if (MainMenu::levelSelected != level) state.SkipWithError("the level changed under the benchmark");
    state.counters["behaviours"] =
        static_cast<double>(engine.componentsOf(rl::Behaviour::classInfo()).size());
}
BENCHMARK(BM_BuildGamePlayScene)->ArgName("level")->Arg(0)->Arg(19)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
