#pragma once
// The level's heightfield: the mountains with the road's shelf cut in, embankments and cuttings beside
// it, and a pit or a cliff at each hazard.

#include <vector>

#include "content/track/mountain_noise.h"
#include "content/track/track_data.h"

namespace rl::content {

struct TerrainSettings {
    float cellSize = 3.0f;   // metres between heightfield vertices
    float margin = 130.0f;   // metres of land around the road's bounding box
    float clearance = 0.3f;  // metres the ground under the road stays below its surface
    float shoulder = 4.5f;   // metres of level ground beyond each road edge; at least 1.5 cells
    float cutSlope = 1.8f;   // rise per metre of a cutting above the road (about 60 degrees)
    float fillSlope = 1.2f;  // fall per metre of an embankment below it (about 50 degrees)
};

Heightfield buildTerrain(const std::vector<RoadSample>& road, const std::vector<Hazard>& hazards,
                         const MountainNoise& land, const TerrainSettings& settings = {});

}  // namespace rl::content
