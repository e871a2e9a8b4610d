#pragma once
// `ridgeline` without --headless: the game in its window, and a scenario played in the window.

#include "app/command_line.h"

namespace rl::app {

// Plays until the window is closed or the game quits; the exit status.
int runWindowGame(const Options& options);
// `--scenario FILE` without --headless: the scenario's frames are drawn as they run and
// `screenshot` saves them.
int runWindowScenario(const Options& options);

}  // namespace rl::app
