#pragma once
// The overview flight: the camera flies along the road from behind the start to the finish, high
// enough to clear the mountains between its keys.

#include <vector>

#include "content/track/track_data.h"

namespace rl::content {

struct OverviewSettings {
    float keySpacing = 80.0f;        // metres of road between camera keys
    float trail = 30.0f;             // metres the camera stays behind the road point it flies over
    float lead = 40.0f;              // metres ahead of that point it looks
    float height = 35.0f;            // metres above the road
    float terrainClearance = 15.0f;  // metres above any ground near its straight path between keys
};

// Keys from time 0 to `seconds`, evenly paced along the flight.
std::vector<CameraKey> planOverview(const std::vector<RoadSample>& road, const Heightfield& terrain,
                                    float from, float to, float seconds,
                                    const OverviewSettings& settings = {});

}  // namespace rl::content
