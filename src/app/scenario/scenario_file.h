#pragma once
// `ridgeline --scenario FILE`: reads, parses and plays a scenario file; returns the exit status.

#include "app/command_line.h"

namespace rl::app {

int runScenarioFile(const Options& options);

} // namespace rl::app
