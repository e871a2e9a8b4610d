#pragma once
// `ridgeline --scenario FILE`: reads, parses and plays a scenario file; returns the exit status.

#include "app/command_line.h"
#include "app/front_end.h"

namespace rl::app {

// With a front end (a window) every launch draws in it and `screenshot` saves what it shows.
int runScenarioFile(const Options& options, FrontEnd* frontEnd = nullptr);

}  // namespace rl::app
