#pragma once
// The paths on the command line, looked at before anything opens a window, a sound device or the
// store: a scenario file that cannot be read or a progress folder that is a file is said in one
// sentence.

#include "app/command_line.h"

#include <string>

namespace rl::app {

// The progress folder: one line starting "ridgeline: ", or empty when it can be used.
std::string checkStartupPaths(const Options& options);
// The scenario file: the runner's "FILE:0: cannot read the file (why)" line, or empty when it
// can be read (or none was given).
std::string checkScenarioFile(const Options& options);

}  // namespace rl::app
