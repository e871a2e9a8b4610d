#pragma once
// The game's folders under the XDG base directories: progress in $XDG_DATA_HOME/ridgeline, settings
// in $XDG_CONFIG_HOME/ridgeline, logs and analytics in $XDG_STATE_HOME/ridgeline. A variable counts
// only when set to an absolute path; otherwise ~/.local/share, ~/.config and ~/.local/state.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace rl::services {

class XdgFolders {
public:
    // Reads one environment variable; nothing when unset.
    using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

    // Reads the real environment.
    XdgFolders();
    // appName is the folder created under each base ("ridgeline"); env stands in for getenv in tests.
    XdgFolders(std::string appName, EnvLookup env);

    // The folder, created (mode 0700 for what is new) if missing; empty (and logged) when there is
    // no home to fall back on or it cannot be created.
    std::filesystem::path dataDir() const;
    std::filesystem::path configDir() const;
    std::filesystem::path stateDir() const;

    // The same folders without touching the disk; empty when there is no home.
    std::filesystem::path dataPath() const;
    std::filesystem::path configPath() const;
    std::filesystem::path statePath() const;

private:
    std::filesystem::path resolve(const char* variable, const char* fallbackUnderHome) const;
    std::filesystem::path ensure(const std::filesystem::path& folder) const;

    std::string m_appName;
    EnvLookup m_env;
};

}  // namespace rl::services
