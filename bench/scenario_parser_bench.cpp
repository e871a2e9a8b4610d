// Parsing a 1,000-line scenario: the file is parsed once per run, so this bounds the start-up cost.
//   ./bench/scenario_parser_bench

#include "app/scenario/scenario_parser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A mix like a long regression scenario: mostly expectations and calls, some comments and blanks.
std::string thousandLineScenario() {
    // C++ escaping hides one level: the paint line reaches the parser as "red \"metallic\"", so
    // escaped quotes are covered too.
    static const char* const kLines[] = {
        "launch",
        "wait 6",
        "expect scene.name == \"MainMenu\"",
        "call MainMenu.clickfunction PLAY",
        "expect MainMenu.allPanels[1].active == true",
        "# pick the second car",
        "set prefs.int.TOTALSCORE 25000",
        "set prefs.str.jeep1color0 \"red \\\"metallic\\\"\"",
        "expect JeepColorSettings.car2wheels[0].WheelsRotation.enabled == true",
        "",
        "expect vehicle.position ~= (12.5, 0.25, -340.125)",
        "until GameManager.levelTotaltimer >= 2.5 within 10",
        "expect LevelRewardCount.gamePlaytimershow.text == @GameManager.showLevelTimer.text",
        "clock set 2024-02-29T23:59:59",
        "clock advance 30h",
        "ads secondary-finish rewardedVideo finished",
        "trigger checkpoint 1",
        "expect time.scale == 0.00001   # frozen while the panel shows",
        "echo level one done",
        "expect log \"level loaded\"",
    };
    constexpr std::size_t kCount = sizeof kLines / sizeof kLines[0];
    std::string text;
    // Twenty lines repeated fifty times give the thousand; the count must match the 1000 used for
    // items processed below.
    for (std::size_t i = 0; i < 1000; ++i) {
        text += kLines[i % kCount];
        text += '\n';
    }
    return text;
}

void BM_ParseThousandLines(benchmark::State& state) {
    // Built before the loop, so putting the text together is not timed.
    const std::string text = thousandLineScenario();
    for (auto _ : state) {
        auto result = rl::app::scenario::parseScenario(text, "bench.scn");
        // Checked on each pass, so that an error result is not reported as the time of a full
        // parse. The break leaves the loop once the run is marked as skipped.
        if (!std::holds_alternative<rl::app::scenario::Script>(result)) {
            state.SkipWithError("the benchmark scenario does not parse");
            break;
        }
        // The result dies at the end of each pass, so freeing the parsed script counts in the
        // time.
        benchmark::DoNotOptimize(result);
    }
    // One item is one scenario line, blanks and comments included, so the rate reads as lines per
    // second.
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseThousandLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
