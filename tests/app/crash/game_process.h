#pragma once
// The real game binary as a child process: a scenario file played headless, its output read as it
// comes, and a SIGKILL at a chosen moment, as a player's crash or a power button would end it.

#include <filesystem>
#include <string>
#include <vector>

namespace rl::app::test {

// The game binary of this build: $RL_BUILD_DIR/ridgeline (ctest sets it), else the one beside the
// folder of this test binary. Empty when neither exists.
std::filesystem::path gameBinary();

struct GameRun {
    bool killed = false;   // the SIGKILL came before the game ended by itself
    int exitStatus = -1;   // when it ended by itself
    std::string output;    // stdout and stderr, everything written before the end
    double seconds = 0.0;  // from the start to the end
};

// Plays SCENARIO with `--headless --seed 1 --prefs-dir PREFSDIR`. The child's temporary folders go
// under SCRATCH (a killed game cannot remove them). KILLAFTER > 0: SIGKILL that many seconds
// after the start unless it ended before; the game is killed anyway after LIMIT seconds. WRAPPER,
// if given, is the start of the command line the game runs under (a tracer: its full path first).
GameRun playScenario(const std::filesystem::path& scenario, const std::filesystem::path& prefsDir,
                     const std::filesystem::path& scratch, double killAfter = -1.0, double limit = 60.0,
                     const std::vector<std::string>& wrapper = {});

// The lines of TEXT.
std::vector<std::string> lines(const std::string& text);

}  // namespace rl::app::test
