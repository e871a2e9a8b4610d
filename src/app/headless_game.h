#pragma once
// `ridgeline --headless` without a scenario: the game plays itself with no window.

#include "app/command_line.h"

namespace rl::app {

int runHeadlessGame(const Options& options);

}  // namespace rl::app
