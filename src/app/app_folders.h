#pragma once
// Where a run keeps its files: the player's XDG folders, or a fresh temporary set for a scenario
// run without --prefs-dir (a fresh install), removed when the run ends.

#include <filesystem>
#include <string>

namespace rl::app {

struct AppFolders {
    std::filesystem::path data;     // the store
    std::filesystem::path config;   // settings
    std::filesystem::path state;    // log, analytics
    std::filesystem::path scratch;  // the temporary root to remove, if any
    int ownerLock = -1;             // held while the scratch folder is in use (run_folder_lock.h)

    AppFolders() = default;
    AppFolders(const AppFolders&) = delete;
    AppFolders& operator=(const AppFolders&) = delete;
    AppFolders(AppFolders&& other) noexcept;
    AppFolders& operator=(AppFolders&& other) noexcept;
    ~AppFolders();

    // The player's folders; `prefsDir` (if not empty) replaces the store's folder.
    static AppFolders forPlayer(const std::string& prefsDir);
    // A fresh temporary set; `prefsDir` (if not empty) is used and kept for the store.
    static AppFolders forScenario(const std::string& prefsDir);
};

}  // namespace rl::app
