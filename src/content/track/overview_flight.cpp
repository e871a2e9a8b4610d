/*
 * Places camera keys at equal steps of road distance, lifts them clear of the terrain and then
 * gives them times by the length flown. The order matters: lifting a key lengthens the legs beside
 * it, so times set earlier would make the speed uneven.
 */
#include "content/track/overview_flight.h"

#include <algorithm>
#include <cmath>

#include "content/track/road_query.h"

namespace rl::content {
namespace {

// Highest ground within `margin` of the box spanned by two points.
float highestGround(const Heightfield& t, glm::vec3 a, glm::vec3 b, float margin) {
    const float x0 = std::min(a.x, b.x) - margin, x1 = std::max(a.x, b.x) + margin;
    const float z0 = std::min(a.z, b.z) - margin, z1 = std::max(a.z, b.z) + margin;
    const int ix0 = std::max(0, static_cast<int>(std::floor((x0 - t.origin.x) / t.cellSize)));
    const int ix1 = std::min(t.countX - 1, static_cast<int>(std::ceil((x1 - t.origin.x) / t.cellSize)));
    const int iz0 = std::max(0, static_cast<int>(std::floor((z0 - t.origin.y) / t.cellSize)));
    const int iz1 = std::min(t.countZ - 1, static_cast<int>(std::ceil((z1 - t.origin.y) / t.cellSize)));
    // The box is rounded outward to whole vertices and cut to the grid. If it misses the grid the
    // loops do not run, and this low value leaves the keys unlifted.
    float high = -1e9f;
    for (int iz = iz0; iz <= iz1; ++iz)
        for (int ix = ix0; ix <= ix1; ++ix) high = std::max(high, t.at(ix, iz));
    return high;
}

}  // namespace

std::vector<CameraKey> planOverview(const std::vector<RoadSample>& road, const Heightfield& terrain,
                                    float from, float to, float seconds, const OverviewSettings& settings) {
    std::vector<CameraKey> keys;
    if (road.empty()) return keys;
    const float span = std::max(1.0f, to - from);
    // A span of 500 m with keys 80 m apart gives 6 + 1 = 7 keys. The lower limit also keeps count
    // - 1 from being zero below; at the upper limit, 8000 m gets 40 keys about 205 m apart.
    const int count = std::clamp(static_cast<int>(std::lround(span / settings.keySpacing)) + 1, 6, 40);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int k = 0; k < count; ++k) {
        const float s = from + span * static_cast<float>(k) / static_cast<float>(count - 1);
        const RoadFrame over = roadFrameAt(road, s - settings.trail);
        CameraKey key;
        key.position = over.position + up * settings.height;
        key.lookAt = roadFrameAt(road, std::min(s + settings.lead, to)).position + up * 2.0f;
        keys.push_back(key);
    }
    // Raise each key above the ground around the straight legs on both sides of it.
    std::vector<float> legHigh(keys.size(), -1e9f);
    for (std::size_t k = 0; k + 1 < keys.size(); ++k)
        legHigh[k] = highestGround(terrain, keys[k].position, keys[k + 1].position, 25.0f);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // A key takes the higher of its two legs, so both ends of each leg, and thus the straight
        // line between them, clear that leg's ground. The last key has no leg ahead and its entry
        // stays at -1e9.
        float floor = legHigh[k];
        if (k > 0) floor = std::max(floor, legHigh[k - 1]);
        keys[k].position.y = std::max(keys[k].position.y, floor + settings.terrainClearance);
    }
    std::vector<float> along(keys.size(), 0.0f);
    for (std::size_t k = 1; k < keys.size(); ++k)
        along[k] = along[k - 1] + glm::length(keys[k].position - keys[k - 1].position);
    for (std::size_t k = 0; k < keys.size(); ++k)
        keys[k].time = along.back() > 0.0f ? seconds * along[k] / along.back() : 0.0f;
    // Set outright so the flight ends exactly on `seconds`, even after rounding or when all keys
    // coincide and the times above are 0.
    keys.back().time = seconds;
    return keys;
}

}  // namespace rl::content
