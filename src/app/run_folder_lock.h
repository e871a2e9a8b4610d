#pragma once
// Throwaway run folders (ridgeline-run-* in the temporary folder) and who owns them: a run holds
// an flock on the folder's owner.lock for as long as it lives, so a folder whose lock can be taken
// belongs to a run that is gone (a killed one cannot remove its folder) and can be swept.

#include <filesystem>

namespace rl::app {

inline constexpr const char* kRunFolderPrefix = "ridgeline-run-";

// Takes FOLDER/owner.lock for this process; -1 on failure. Keep the descriptor open while the
// folder is in use; closing it (or dying) lets a later run sweep the folder.
int lockRunFolder(const std::filesystem::path& folder);

// Removes the run folders in TEMP whose run has gone: their lock is free, or (a folder left by a
// game from before the lock) they have no lock and were last changed over a day ago. Folders of
// other users, links and live runs' folders are left alone. Returns how many were removed.
int sweepDeadRunFolders(const std::filesystem::path& temp);

}  // namespace rl::app
