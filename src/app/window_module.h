#pragma once
// The window front end is a module beside the game binary, opened only when a window is wanted:
// headless runs (tests, benchmarks, the scenario runner) then load none of the window, sound and
// GL libraries, which would cost them a third of their start-up.

#include "app/command_line.h"

#include <filesystem>

namespace rl::app {

// The module's file name and the entry it exports: int ridgeline_window_main(const Options*).
inline constexpr const char* kWindowModuleFile = "ridgeline-window.so";
inline constexpr const char* kWindowModuleEntry = "ridgeline_window_main";

// Where the game binary looks for the module: beside itself.
std::filesystem::path windowModulePath();

// Plays the game (or `options.scenarioFile`) in the window; the exit status. A missing or broken
// module is reported on stderr with status 2.
int runInWindow(const Options& options);

}  // namespace rl::app
