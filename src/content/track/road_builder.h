#pragma once
// Lifts the road's path onto the mountains: heights that follow the land within the slope limit,
// the centreline samples and the surface mesh.

#include <vector>

#include <glm/glm.hpp>

#include "content/track/mountain_noise.h"
#include "content/track/track_data.h"

namespace rl::content {

struct ProfileSettings {
    float maxSlopeDegrees = 6.0f;  // steepest grade allowed
    float slopeMargin = 0.92f;     // share of the steepest grade the profile actually uses
    float smoothing = 40.0f;       // metres: half-width of the window the land is averaged over
    float relax = 60.0f;           // metres over which the road closes a height gap to the land
    float gradeRamp = 30.0f;       // metres to go from level to the steepest grade
    float flatUntil = 20.0f;       // metres of level road at the start
    float flatFrom = 1e9f;         // distance from which the road is level again (the finish area)
    std::vector<std::pair<float, float>> levelStretches;  // distance ranges that are level (beside hazards)
};

// Samples at the path's points, `spacing` apart seen from above.
std::vector<RoadSample> buildRoadSamples(const std::vector<glm::vec2>& path, float spacing, float width,
                                         const MountainNoise& land, const ProfileSettings& settings);

// A flat strip between the left and right edges of the samples.
RoadMesh buildRoadMesh(const std::vector<RoadSample>& road);

}  // namespace rl::content
