#include "content/track/asset_paths.h"

#include "platform/engine/base/program_module.h"

#include <cstdlib>
#include <system_error>

namespace rl::content {

std::filesystem::path chooseAssetsDir(const std::optional<std::string>& envValue,
                                      const std::filesystem::path& exeDir,
                                      const std::filesystem::path& sourceAssets) {
    // An explicit choice wins even when it is wrong: loading then fails naming that folder,
    // rather than quietly reading other files.
    if (envValue && !envValue->empty()) return std::filesystem::path(*envValue);
    if (!exeDir.empty()) {
        std::error_code ec;
        auto beside = exeDir / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
        // Installed under a prefix: <prefix>/bin/ridgeline reads <prefix>/share/ridgeline.
        auto installed = exeDir.parent_path() / "share" / "ridgeline";
        if (std::filesystem::is_directory(installed / "levels", ec)) return installed;
    }
    return sourceAssets;
}

std::filesystem::path assetsDir() {
    std::optional<std::string> env;
    if (const char* value = std::getenv("RIDGELINE_ASSETS")) env = value;
    return chooseAssetsDir(env, programFolder(), std::filesystem::path(RL_SOURCE_DIR "/assets"));
}

}  // namespace rl::content
