// The game in a real window (run it under xvfb-run, or on a desktop): the time from start to the
// first drawn frame, one frame of a level (1 or 20, at a graphics quality) at 1280 x 720 with the
// autopilot driving, and the process's peak memory once the level is running.
#include "app/app_folders.h"
#include "app/game_session.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_parser.h"
#include "app/scenario/scenario_runner.h"
#include "app/window/far_range_feet.h"
#include "app/window/game_window.h"
#include "app/window/land_occlusion.h"
#include "app/window/noise_texture.h"
#include "app/window/render_quality.h"
#include "app/window/scenery_meshes.h"
#include "app/window/texture_cache.h"
#include "app/window/track_meshes.h"
#include "app/window/window_front_end.h"
#include "content/scenes/level_tracks.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/vehicle/wheel_visuals.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

using namespace rl::app;
using namespace rl;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<GameWindow> openWindow(benchmark::State& state) {
    try {
        return std::make_unique<GameWindow>(WindowSettings{1280, 720, false});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto window = openWindow(state);
        if (!window) return;
        AppFolders folders = AppFolders::forScenario("");
        {
            WindowFrontEnd front(*window, folders.scratch);
            GameSession game(SessionOptions{folders.data, folders.config, folders.state, 1, false});
            game.setFrontEnd(&front);
            if (!game.launch()) {
                state.SkipWithError(game.lastError().c_str());
                return;
            }
            // The launch ran the loading scene's first frame, drawn and shown.
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            game.quit();
        }
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Arguments: the level (0..19), the graphics quality (0 low, 1 medium, 2 high) and the effects.
void BM_LevelFrame(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    const int level = static_cast<int>(state.range(0));
    const auto quality = static_cast<Quality>(state.range(1));
    AppFolders folders = AppFolders::forScenario("");
    WindowFrontEnd front(*window, folders.scratch);
    front.setQuality(qualitySettings(quality));
    GameSession game(SessionOptions{folders.data, folders.config, folders.state, 1, false});
    game.setFrontEnd(&front);
    std::ostringstream out;
    scenario::ScenarioRunner runner(game, out);
    scenario::registerScenarioExtensions(runner);
    // The level with the engine running and the autopilot at the wheel; no ads in the picture.
    auto script = scenario::parseScenario(
        "set prefs.str.instruction \"completed\"\n"
        "set prefs.int.UNLOCKLEVELS 19\n"
        "ads fill off\n"
        "launch\n"
        "wait 6\n"
        "set MainMenu.levelSelected " +
            std::to_string(level) +
            "\n"
            "goto GamePlay\n"
            "call GameManager.allFunctions skipbuttonlvloverview\n"
            "click GameManager.enigneonbtn\n"
            "autopilot on\n"
            "wait 3\n",
        "window_bench");
    if (!std::holds_alternative<scenario::Script>(script) ||
        runner.run(std::get<scenario::Script>(script)) != 0) {
        state.SkipWithError(("the level did not start: " + out.str()).c_str());
        return;
    }
    // Effects: 0 every particle effect off, 1 as played, 2 the worst case: both rear tyres
    // smoking, throwing full dust and laying skid marks all the time.
    const auto effects = state.range(2);
    Engine& engine = game.engine();
    if (effects == 0)
        for (Component* c : engine.componentsOf(ParticleEffect::classInfo())) c->setEnabled(false);
    if (effects == 2)
        for (Component* c : engine.componentsOf(vehicle::WheelVisuals::classInfo())) {
            auto* w = static_cast<vehicle::WheelVisuals*>(c);
            w->slipThreshold = -1.0f;
            w->looseGround = "Road";
        }
    if (effects == 0)
        for (Component* c : engine.componentsOf(vehicle::WheelVisuals::classInfo())) c->setEnabled(false);
    double triangles = 0.0, shadowTriangles = 0.0, particles = 0.0;
    for (auto _ : state) {
        runner.runFrame();
        triangles += static_cast<double>(front.renderStats().triangles);
        shadowTriangles += static_cast<double>(front.renderStats().shadowTriangles);
        particles += static_cast<double>(front.renderStats().particles);
    }
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
    state.counters["shadow_triangles"] =
        benchmark::Counter(shadowTriangles, benchmark::Counter::kAvgIterations);
    state.counters["particles"] = benchmark::Counter(particles, benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = peakMegabytes();
    game.quit();
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"level", "quality", "effects"})
    ->Args({0, 1, 1})
    ->Args({19, 0, 1})
    ->Args({19, 1, 1})
    ->Args({19, 2, 1})
    ->Args({0, 1, 0})
    ->Args({0, 1, 2})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0)
    ->UseRealTime();

// A level frame with the ghost of the level's record beside the vehicle (ghost:1), against the same
// level without a record (ghost:0): what the ghost costs a window frame. The record is made first by
// the same drive in a headless session on the same folders.
void BM_LevelFrameGhost(benchmark::State& state) {
    const bool ghost = state.range(0) != 0;
    AppFolders folders = AppFolders::forScenario("");
    const char* drive =
        "set prefs.str.instruction \"completed\"\n"
        "ads fill off\n"
        "launch\n"
        "wait 6\n"
        "goto GamePlay\n"
        "call GameManager.allFunctions skipbuttonlvloverview\n"
        "click GameManager.enigneonbtn\n"
        "autopilot on\n";
    if (ghost) {
        GameSession headless(SessionOptions{folders.data, folders.config, folders.state, 1, true});
        std::ostringstream out;
        scenario::ScenarioRunner runner(headless, out);
        scenario::registerScenarioExtensions(runner);
        auto script = scenario::parseScenario(
            std::string(drive) + "until GameManager.gamePlayPanels[2].active == true within 120\nframes 2\n",
            "window_bench");
        if (!std::holds_alternative<scenario::Script>(script) ||
            runner.run(std::get<scenario::Script>(script)) != 0) {
            state.SkipWithError(("no record was made: " + out.str()).c_str());
            return;
        }
        headless.quit();
    }
    auto window = openWindow(state);
    if (!window) return;
    WindowFrontEnd front(*window, folders.scratch);
    GameSession game(SessionOptions{folders.data, folders.config, folders.state, 1, false});
    game.setFrontEnd(&front);
    std::ostringstream out;
    scenario::ScenarioRunner runner(game, out);
    scenario::registerScenarioExtensions(runner);
    // The engine started two seconds later than in the record's run: the ghost drives ahead, in view.
    std::string late = drive;
    late.replace(late.find("click"), 0, "wait 2\n");
    auto script = scenario::parseScenario(
        late + "wait 3\nexpect GhostCar.racing == " + (ghost ? "true" : "false") + "\n", "window_bench");
    if (!std::holds_alternative<scenario::Script>(script) ||
        runner.run(std::get<scenario::Script>(script)) != 0) {
        state.SkipWithError(("the level did not start as wanted: " + out.str()).c_str());
        return;
    }
    for (auto _ : state) runner.runFrame();
    game.quit();
}
BENCHMARK(BM_LevelFrameGhost)
    ->ArgName("ghost")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0)
    ->UseRealTime();

// The world's noise texture (128 x 128) made on the CPU, against read back from the texture cache
// (a scratch folder; the file is written by the first iteration). No display needed.
void BM_NoiseTexture(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rl-bench-textures-" + std::to_string(::getpid()));
    constexpr int size = 128;
    for (auto _ : state) {
        auto pixels = cached ? cachedTexturePixels(folder, noiseTextureKey(size), size,
                                                   [] { return noiseTexturePixels(size); })
                             : noiseTexturePixels(size);
        benchmark::DoNotOptimize(pixels.data());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_NoiseTexture)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The far ranges' work each level frame: their feet raised over level 20's land from a point of
// its road (all round, or for a view 100 degrees wide as the game's), and what they cover for
// the sky's edge. No display needed.
void BM_FarRangeFootings(benchmark::State& state) {
    ViewCone view;
    if (state.range(0) != 0) view = ViewCone{rl::Vec2(0.6f, -0.8f), std::cos(50.0f * 3.14159265f / 180.0f)};
    const rl::content::TrackData& track = rl::content::levelTrack(19);
    const MeshData built = buildFarRangeMesh(19, 1750.0f);
    const LandHorizon land(track.terrain);
    const rl::Vec3 eye = track.road[track.road.size() / 2].position + rl::Vec3(0.0f, 3.0f, 0.0f);
    const rl::Vec3 origin(eye.x, eye.y - 400.0f, eye.z);
    for (auto _ : state) {
        std::vector<float> footings =
            farRangeFootings(built.vertices, origin, eye, 0.1f, &land, 800.0f, view);
        std::vector<RangeCover> cover =
            farRangeCover(raisedFarRangeFeet(built.vertices, footings), origin, eye);
        benchmark::DoNotOptimize(cover.data());
    }
}
BENCHMARK(BM_FarRangeFootings)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the land hides, each level frame: its horizon gathered round a point of level 20's road
// for a view 100 degrees wide, and the land's own chunks asked about. No display needed.
void BM_LandOcclusion(benchmark::State& state) {
    const ViewCone view{rl::Vec2(0.6f, -0.8f), std::cos(50.0f * 3.14159265f / 180.0f)};
    const rl::content::TrackData& track = rl::content::levelTrack(19);
    const MeshData terrain =
        buildTerrainMesh(track.terrain, kTerrainChunkCells, SkirtFaces::Outward, kTerrainCoarsestStep);
    LandOcclusion occlusion(track.terrain);
    const rl::Vec3 eye = track.road[track.road.size() / 2].position + rl::Vec3(0.0f, 3.0f, 0.0f);
    const rl::Vec3 meshAt(track.terrain.origin.x, 0.0f, track.terrain.origin.y);
    std::size_t hidden = 0;
    for (auto _ : state) {
        occlusion.look(eye, 800.0f, view, LandDetails{70.0f, 180.0f, 300.0f});  // as low draws
        hidden = 0;
        for (const MeshPart& part : terrain.parts) {
            Bounds b = part.bounds;
            b.min += meshAt;
            b.max += meshAt;
            if (occlusion.hides(b)) ++hidden;
        }
        benchmark::DoNotOptimize(hidden);
    }
    state.counters["chunks"] = static_cast<double>(terrain.parts.size());
    state.counters["hidden"] = static_cast<double>(hidden);
}
BENCHMARK(BM_LandOcclusion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
