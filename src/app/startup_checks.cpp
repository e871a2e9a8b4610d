#include "app/startup_checks.h"

#include "platform/engine/base/bounded_file.h"

#include <filesystem>
#include <system_error>

namespace rl::app {
namespace {

namespace fs = std::filesystem;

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

std::string checkStartupPaths(const Options& options) { return checkPrefsDir(options.prefsDir); }

std::string checkScenarioFile(const Options& options) {
    if (options.scenarioFile.empty()) return {};
    // The same read the runner makes, so that the answer is the runner's own line.
    const BoundedRead read = readBoundedFile(options.scenarioFile, kMaxScenarioBytes);
    if (read.ok()) return {};
    return options.scenarioFile + ":0: cannot read the file (" + read.error + ")";
}

}  // namespace rl::app
