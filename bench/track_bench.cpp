// Building a level's track from its data: the biggest level must build well inside a loading screen.
#include <string>

#include <benchmark/benchmark.h>

#include "content/track/level_data.h"
#include "content/track/track_builder.h"

namespace {

void buildLevel(benchmark::State& state) {
    std::string error;
    // Loaded once, outside the timed loop; a level that fails to load skips the benchmark with the
    // loader's message.
    const auto level = rl::content::loadLevelData(static_cast<int>(state.range(0)), error);
    if (!level) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // A new track each pass, freed at the end of it, so the time covers both building and
        // releasing it.
        rl::content::TrackData track = rl::content::buildTrack(*level);
        benchmark::DoNotOptimize(track.terrain.heights.data());
    }
}
BENCHMARK(buildLevel)->Arg(0)->Arg(10)->Arg(19)->Unit(benchmark::kMillisecond);

void parseLevel(benchmark::State& state) {
    std::string error;
    const auto level = rl::content::loadLevelData(19, error);
    if (!level) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The level is written back to JSON in memory, so the loop times parsing alone, with no file
    // reading.
    const std::string text = rl::content::levelDataToJson(*level);
    for (auto _ : state) {
        auto parsed = rl::content::parseLevelData(text, error);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(parseLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
