#pragma once
// The twenty tracks, built from their level data on first use and kept for the process (a restart
// or the next level reuses them), and the scene templates made from them.

#include "content/track/track_data.h"
#include "platform/engine/assets.h"

namespace rl::content {

// The track of level 0..19. Throws LevelLoadError (level_load_check.h) when its data cannot be read.
const TrackData& levelTrack(int levelIndex);

// The template of a level's track: terrain, road, gates, pickups, hazard zones, the finish.
Prefab trackPrefab(int levelIndex);

// The overview flight of a level as an animator clip whose end calls `showGamePlay`.
AnimatorController overviewFlight(int levelIndex);

}  // namespace rl::content
