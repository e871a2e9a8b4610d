#pragma once
// The paths on the command line, looked at before anything opens a window, a sound device or the
// store: a missing scenario file or a progress folder that is a file is said in one sentence.

#include "app/command_line.h"

#include <string>

namespace rl::app {

// One line starting "ridgeline: ", or empty when the paths can be used.
std::string checkStartupPaths(const Options& options);

}  // namespace rl::app
