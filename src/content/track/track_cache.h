#pragma once
// Built tracks kept on disk between runs: a level's terrain noise and road layout are a good part of
// a short run (15 ms of level 19's). One file per level in $XDG_CACHE_HOME/ridgeline/tracks (else
// ~/.cache/ridgeline/tracks), named by a key made of the level's data and this program's own file,
// so that a changed level or a rebuilt game builds afresh. Anything wrong with a file (short,
// damaged, another key) is a miss: the track is built and the file written again.

#include "content/track/level_data.h"
#include "content/track/track_data.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rl::content {

// The folder, or empty when the environment names none (no HOME).
std::filesystem::path trackCacheFolder();

// The key of a level's track: its data and the running program's identity.
std::string trackCacheKey(const LevelData& data);

// level_NN-KEY.bin in the folder: programs (the game, the tests) keep files of their own.
std::filesystem::path trackCacheFile(const std::filesystem::path& folder, int levelIndex,
                                     const std::string& key);

// The track in `file` if the file holds one under `key`.
std::optional<TrackData> readCachedTrack(const std::filesystem::path& file, const std::string& key);
// Writes it (to a temporary name first, so a reader never sees half a file), and removes the level's
// older files beyond the newest few (each rebuild of the game makes a new key); false on a failure.
bool writeCachedTrack(const std::filesystem::path& file, const std::string& key, const TrackData& track);

}  // namespace rl::content
