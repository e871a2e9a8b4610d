#pragma once
// Where the drops and deep edges go: spread along the road, clear of the gates and of other parts of
// the road, preferably on the outside of a bend where a vehicle that runs wide leaves the road.

#include <vector>

#include "content/track/level_data.h"
#include "content/track/track_data.h"
#include "content/track/track_random.h"

namespace rl::content {

// Hazards sorted by distance; `volume` is left -1 for the caller to fill.
std::vector<Hazard> planHazards(const std::vector<RoadSample>& road, const LevelData& level,
                                const std::vector<float>& gateDistances, float startLine, float finish,
                                TrackRandom& rng);

// Sets each hazard's floor: its depth below the lowest road beside it.
void setHazardFloors(const std::vector<RoadSample>& road, const LevelData& level,
                     std::vector<Hazard>& hazards);

// Signed horizontal curvature at each sample in 1/m; positive bends to the left.
std::vector<float> roadCurvature(const std::vector<RoadSample>& road);

}  // namespace rl::content
