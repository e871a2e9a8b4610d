#include "app/startup_checks.h"

#include <filesystem>
#include <system_error>

namespace rl::app {
namespace {

namespace fs = std::filesystem;

std::string checkScenario(const std::string& file) {
    if (file.empty()) return {};
    std::error_code ec;
    if (!fs::exists(file, ec)) return "ridgeline: there is no scenario file '" + file + "'";
    return {};
}

// The folder may be missing (the game makes it) but it may not be a file, nor lie under one.
std::string checkPrefsDir(const std::string& dir) {
    if (dir.empty()) return {};
    std::error_code ec;
    fs::path at = fs::path(dir);
    if (fs::exists(at, ec)) {
        if (!fs::is_directory(at, ec))
            return "ridgeline: --prefs-dir '" + dir + "' is a file, not a folder for the saved progress";
        return {};
    }
    for (fs::path up = at.parent_path(); !up.empty() && up != up.parent_path(); up = up.parent_path()) {
        if (!fs::exists(up, ec)) continue;
        if (!fs::is_directory(up, ec))
            return "ridgeline: --prefs-dir '" + dir + "' cannot be made, because '" + up.string() +
                   "' is a file";
        break;
    }
    return {};
}

}  // namespace

std::string checkStartupPaths(const Options& options) {
    if (std::string error = checkScenario(options.scenarioFile); !error.empty()) return error;
    return checkPrefsDir(options.prefsDir);
}

}  // namespace rl::app
