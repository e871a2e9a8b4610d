#pragma once
// Where the game's assets folder is.

#include <filesystem>
#include <optional>
#include <string>

namespace rl::content {

// The environment variable RIDGELINE_ASSETS when set, else <folder of the executable>/assets when it
// exists, else <that folder>/../share/ridgeline when it holds levels (the installed tree), else the
// source tree's assets folder.
std::filesystem::path assetsDir();

// The same choice on given inputs: envValue is the variable (nullopt when unset), exeDir the
// executable's folder (empty when unknown), sourceAssets the compiled-in fallback.
std::filesystem::path chooseAssetsDir(const std::optional<std::string>& envValue,
                                      const std::filesystem::path& exeDir,
                                      const std::filesystem::path& sourceAssets);

}  // namespace rl::content
