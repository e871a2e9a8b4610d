// Whole-process figures of BENCHMARKS.md, each from one command: the game binary plays a scenario
// headless (`ridgeline --headless --seed 1 --scenario FILE`) as a child process, several times;
// this prints its median and best wall time, its peak memory and, when the scenario played a level,
// the level's clock (the simulated seconds, from one run of the same scenario in this process: a
// seed makes the runs repeat exactly) and so the simulated seconds per wall second.
//   taskset -c 0 build-perf/bench/whole_process bench/autopilot_level_09.scenario [--runs 7] [--cold] [--game
//   PATH]
// The runs share the user's cache of built tracks (a player's second start of a level) unless --cold.

#include "app/command_line.h"
#include "app/scenario/scenario_file.h"
#include "game/level/game_manager.h"
#include "game/menu/main_menu.h"
#include "platform/engine/base/program_module.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run {
    double seconds = 0.0;
    long peakKilobytes = 0;
    int status = -1;
};

// One run of the game binary on the scenario, its output thrown away. `cold`: with an empty cache
// folder of its own, so that it builds its level's track as on the first run after an install.
Run play(const std::string& game, const std::string& scenario, bool cold) {
    Run run;
    std::string cache;
    if (cold) {
        cache = (std::filesystem::temp_directory_path() / "rl-cold-cache-XXXXXX").string();
        if (::mkdtemp(cache.data()) == nullptr) return run;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        if (!cache.empty()) ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        const char* argv[] = {game.c_str(), "--headless",     "--seed", "1",
                              "--scenario", scenario.c_str(), nullptr};
        ::execv(game.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!cache.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scenario;
    // The game binary of the same build: build-perf/bench/whole_process plays build-perf/ridgeline.
    const std::filesystem::path here = rl::programFolder();
    std::string game =
        ((here.empty() ? std::filesystem::path(argv[0]).parent_path() : here).parent_path() / "ridgeline")
            .string();
    int runs = 7;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--cold") {
            cold = true;
        } else if (a == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (scenario.empty() && a.rfind("--", 0) != 0) {
            scenario = a;
        } else {
            std::fprintf(stderr, "usage: whole_process SCENARIO [--runs N] [--cold] [--game PATH]\n");
            return 2;
        }
    }
    if (scenario.empty()) {
        std::fprintf(stderr, "usage: whole_process SCENARIO [--runs N] [--cold] [--game PATH]\n");
        return 2;
    }

    // The level clock, from the same scenario played here.
    double clock = 0.0;
    int level = -1;
    int coins = 0;
    try {
        const rl::app::ParseResult parsed =
            rl::app::parseCommandLine({"--headless", "--seed", "1", "--scenario", scenario});
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "whole_process: %s\n", parsed.error.c_str());
            return 2;
        }
        std::ostringstream said;  // the runner's report, shown only if the scenario fails
        std::streambuf* out = std::cout.rdbuf(said.rdbuf());
        const int status = rl::app::runScenarioFile(parsed.options);
        std::cout.rdbuf(out);
        if (status != 0) std::fputs(said.str().c_str(), stderr);
        if (status != 0) {
            std::fprintf(stderr, "whole_process: %s does not pass (exit status %d)\n", scenario.c_str(),
                         status);
            return 1;
        }
        clock = static_cast<double>(GameManager::levelTotaltimer);
        level = MainMenu::levelSelected;
        coins = GameManager::levelsCoinsCounter;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "whole_process: %s\n", e.what());
        return 2;
    }
    std::fflush(stdout);

    std::vector<Run> all;
    for (int i = 0; i < runs; ++i) {
        const Run r = play(game, scenario, cold);
        if (r.status != 0) {
            std::fprintf(stderr, "whole_process: %s --headless --seed 1 --scenario %s: exit status %d\n",
                         game.c_str(), scenario.c_str(), r.status);
            return 1;
        }
        all.push_back(r);
    }
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    const double median = all[all.size() / 2].seconds;
    long peak = 0;
    for (const Run& r : all) peak = std::max(peak, r.peakKilobytes);
    std::printf("%s: wall %.4f s median of %d runs (best %.4f s), peak %.1f MB", scenario.c_str(), median,
                runs, all.front().seconds, static_cast<double>(peak) / 1024.0);
    if (clock > 0.0) {
        std::printf(", level %d clock %.3f s (%d coins): %.0f simulated seconds per wall second", level,
                    clock, coins, clock / median);
    }
    std::printf("\n");
    return 0;
}
