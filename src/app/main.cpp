/*
 * Turns the command line into one of four runs (a replay, the self-playing game, a scenario file
 * or the window) and passes on its exit status. Help and version are answered before the file and
 * path checks, so a bad path does not block them.
 */
#include "app/app_folders.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/headless_game.h"
#include "app/headless_replay.h"
#include "app/scenario/scenario_file.h"
#include "app/startup_checks.h"
#include "app/window_module.h"
#include "platform/engine/base/log.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace rl::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << '\n' << usageText();
        return 2;
    }
    const Options& o = parsed.options;
    if (o.showHelp) {
        std::cout << usageText();
        return 0;
    }
    if (o.showVersion) {
        std::cout << "ridgeline " << RL_VERSION << '\n';
        return 0;
    }
    // Printed on standard output with a zero tally, while the other errors here go to standard
    // error.
    if (const std::string error = checkScenarioFile(o); !error.empty()) {
        std::cout << error << "\n0 passed, 0 failed\n";
        return 2;
    }
    if (const std::string error = checkStartupPaths(o); !error.empty()) {
        std::cerr << error << '\n';
        return 2;
    }
    try {
        // A replay file wins over a scenario file when both are given.
        if (o.headless && !o.replayFile.empty()) return runHeadlessReplay(o);
        if (o.headless) return o.scenarioFile.empty() ? runHeadlessGame(o) : runScenarioFile(o);
        return runInWindow(o);
    } catch (const std::exception& e) {
        std::cerr << "ridgeline: " << e.what() << '\n';
        return 2;
    }
}
