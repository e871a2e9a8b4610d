#pragma once
// Moving a damaged store out of the way. It is renamed, never deleted: the player's progress may
// still be recoverable by hand.

#include <chrono>
#include <filesystem>
#include <string>

namespace rl {

struct SetAsideResult {
    bool ok = false;
    std::filesystem::path path;  // FILE.damaged-YYYYMMDD-HHMMSS, with -1, -2... if that was taken
    std::string error;           // why the rename failed, when it did
};

// Renames FILE and whichever of its -wal, -shm and -journal companions exist to the new name (plus
// the same suffix), beside the original. The time is local, as the player reads it.
SetAsideResult setAsideDamaged(const std::filesystem::path& file, std::chrono::system_clock::time_point now);

}  // namespace rl
