#pragma once
// What every built track must satisfy, checked the same way for the shipped levels, the fallback
// layout and data at the edges of its ranges.

#include "content/track/level_data.h"
#include "content/track/track_data.h"

namespace rl::content::testing {

// Adds a GoogleTest failure for each broken rule.
void checkTrack(const TrackData& track, const LevelData& level);

// Whether a body leaving the road edge at `distance` on the hazard's side, with the given speeds
// along and across the road, falls into the hazard's zone before it touches the ground elsewhere.
bool fallsIntoZone(const TrackData& track, const Hazard& hazard, float distance, float alongSpeed,
                   float acrossSpeed);

// The level file's data; fails the test when it does not load.
LevelData shippedLevel(int index);
// The track of a shipped level, built once per test run.
const TrackData& shippedTrack(int index);

}  // namespace rl::content::testing
