#pragma once
// The level's objects along the road: start line, checkpoint gates, pickups, the zones at the
// bottom of the hazards and the finish line with its camera point and effect.

#include <vector>

#include "content/track/level_data.h"
#include "content/track/run_estimate.h"
#include "content/track/track_data.h"
#include "content/track/track_random.h"

namespace rl::content {

// Distances of the "checkpoint" gates, evenly spread between the start and finish lines.
std::vector<float> checkpointDistances(const LevelData& level, float startLine, float finish);

// Fills track.volumes (in road order), track.nodes and each hazard's volume index. Needs the road,
// the hazards and the start and finish distances; `run` is the clean run the fuel cans are placed for.
void placeTrackObjects(TrackData& track, const LevelData& level, const RunEstimate& run,
                       const FuelModel& fuel, TrackRandom& rng);

}  // namespace rl::content
