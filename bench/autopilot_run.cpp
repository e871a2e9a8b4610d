// Plays a scenario file as `ridgeline --headless --scenario FILE` does and then prints the level
// clock: the game time of the level it played, for the whole-process figures in BENCHMARKS.md.
//   build-perf/bench/autopilot_run bench/autopilot_level_09.scenario [--seed N]

#include "app/command_line.h"
#include "app/scenario/scenario_file.h"
#include "game/level/game_manager.h"
#include "game/menu/main_menu.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: autopilot_run SCENARIO [--seed N]\n");
        return 2;
    }
    std::vector<std::string> args{"--headless", "--scenario"};
    args.insert(args.end(), argv + 1, argv + argc);
    const rl::app::ParseResult parsed = rl::app::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "autopilot_run: %s\n", parsed.error.c_str());
        return 2;
    }
    try {
        const int status = rl::app::runScenarioFile(parsed.options);
        std::printf("level %d clock: %.3f s, %d coins\n", MainMenu::levelSelected,
                    static_cast<double>(GameManager::levelTotaltimer), GameManager::levelsCoinsCounter);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "autopilot_run: %s\n", e.what());
        return 2;
    }
}
