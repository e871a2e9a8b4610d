#pragma once
// `ridgeline --headless --replay FILE`: plays a replay file through the level as the game would and
// prints what the run did; `--record FILE` keeps the run a headless game drove.

#include "app/command_line.h"

#include <string>

namespace rl::app {

// Exit status: 0 the replay drove the recorded run (the same finish step), 1 it did not, 2 the file
// could not be played.
int runHeadlessReplay(const Options& options);

// Writes the last run driven (or the one being driven) to `file`; an error line, or "".
std::string saveLastRun(const std::string& file);

}  // namespace rl::app
