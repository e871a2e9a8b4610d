#pragma once
// What opening the preference store found, for the game to show and log.

#include <filesystem>
#include <string>

namespace rl {

enum class OpenStatus {
    Opened,               // an existing store was loaded
    Created,              // there was no store (or an empty file); a new one was made
    RecoveredFromDamage,  // the old store could not be read; it was set aside and a new one made
    Locked,               // another game holds the store; the store is not usable
    MemoryOnly,           // progress lives in memory only; writes retry the disk on every set
};

struct OpenReport {
    OpenStatus status = OpenStatus::Opened;
    std::string message;                 // one line for the player, clear English
    std::string detail;                  // the technical cause for the log; empty when all went well
    std::filesystem::path setAsidePath;  // where a damaged store went; empty if none was set aside

    // True when the game can read and set keys (every status but Locked).
    bool usable() const { return status != OpenStatus::Locked; }
};

}  // namespace rl
