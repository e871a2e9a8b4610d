#pragma once
// The road's path seen from above: a winding, self-avoiding line of points.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rl::content {

struct LayoutSettings {
    float spacing = 2.0f;          // metres between points
    float clearance = 60.0f;       // metres the planner tries to keep from older road and the region edge
    float minSeparation = 40.0f;   // metres: never closer than this to road more than separationArc away
    float separationArc = 100.0f;  // metres along the road
    float areaPerMetre = 230.0f;   // square metres of region per metre of road
    int maxAttempts = 24;          // planner tries before the fallback layout
};

struct RoadLayout {
    std::vector<glm::vec2> points;  // world (x, z), `spacing` apart along the path
    int attempts = 0;               // planner tries used; 0 when the fallback layout was used
};

// A path of the given length whose bends are never tighter than minRadius; curviness 0..1 sets how
// much it winds. The same inputs give the same path.
RoadLayout layoutRoad(float length, float minRadius, float curviness, std::uint64_t seed,
                      const LayoutSettings& settings = {});

// Smallest distance between two points more than arc metres apart along the path, capped at cap.
float minimumSeparation(const std::vector<glm::vec2>& points, float spacing, float arc, float cap);

}  // namespace rl::content
