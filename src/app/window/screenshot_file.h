#pragma once
// Saving what the window shows: PNG files, and the names of the F12 screenshots.

#include "app/window/game_window.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace rl::app {

// Writes `pixels` to `file` (its folder made if missing); an error message, or empty.
std::string writePng(const std::filesystem::path& file, const Pixels& pixels);

// "ridgeline-20261223-201500.png" in `folder`, with "-2", "-3" ... if that name is taken.
std::filesystem::path screenshotPath(const std::filesystem::path& folder, std::time_t when);

}  // namespace rl::app
