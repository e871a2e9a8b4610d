#include "content/track/danger_markers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/track/road_query.h"

namespace rl::content {
namespace {

// The road sample nearest a point seen from above, among those near a distance.
const RoadSample& nearestSample(const std::vector<RoadSample>& road, glm::vec2 p, float around) {
    const RoadSample* best = &road[std::min(sampleIndexAt(road, around), road.size() - 1)];
    float bestSq = 1e30f;
    for (std::size_t i = sampleIndexAt(road, around - 150.0f);
         i < road.size() && road[i].distance <= around + 150.0f; ++i) {
        const glm::vec2 d = glm::vec2(road[i].position.x, road[i].position.z) - p;
        if (glm::dot(d, d) < bestSq) {
            bestSq = glm::dot(d, d);
            best = &road[i];
        }
    }
    return *best;
}

// The stretch of road, in metres along it, that the line marks: the cliff and a margin past its
// ends, and back as far as a vehicle leaving the road could still run into a corner of the fatal
// zone, which reaches out and past the cliff further than its edge along the road.
std::pair<float, float> markedStretch(const TrackData& track, const Hazard& h) {
    float from = h.distance - 0.5f * h.length - danger::beyondEnds;
    float to = h.distance + 0.5f * h.length + danger::beyondEnds;
    if (h.volume < 0 || static_cast<std::size_t>(h.volume) >= track.volumes.size() || track.road.empty())
        return {from, to};
    const Volume& v = track.volumes[static_cast<std::size_t>(h.volume)];
    const glm::vec3 x = v.rotation * glm::vec3(v.halfExtents.x, 0.0f, 0.0f);
    const glm::vec3 z = v.rotation * glm::vec3(0.0f, 0.0f, v.halfExtents.z);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const glm::vec3 c = v.centre + sx * x + sz * z;
            const RoadSample& s = nearestSample(track.road, glm::vec2(c.x, c.z), h.distance);
            const float out = std::max(
                0.0f, glm::length(glm::vec2(c.x - s.position.x, c.z - s.position.z)) - 0.5f * s.width);
            from = std::min(from, s.distance - out * danger::leaveSlope);
            to = std::max(to, s.distance);
        }
    return {from, to};
}

}  // namespace

std::vector<DangerMarker> dangerMarkers(const TrackData& track) {
    std::vector<DangerMarker> markers;
    for (std::size_t k = 0; k < track.hazards.size(); ++k) {
        const Hazard& h = track.hazards[k];
        if (h.kind != HazardKind::DeepEdge) continue;
        const float side = static_cast<float>(h.side);
        const int hazard = static_cast<int>(k);
        auto edgePoint = [&](float distance, float out) {
            const RoadFrame f = roadFrameAt(track.road, distance);
            return f.position + f.left * (side * (0.5f * f.width + out));
        };
        const auto [from, to] = markedStretch(track, h);
        const float length = to - from;
        const int posts = static_cast<int>(std::floor(length / danger::postSpacing)) + 1;
        const float step = length / static_cast<float>(posts - 1);
        glm::vec3 last(0.0f);
        for (int i = 0; i < posts; ++i) {
            const glm::vec3 foot = edgePoint(from + step * static_cast<float>(i), -danger::postInset);
            if (i > 0) {
                const glm::vec3 run = foot - last;
                const float span = glm::length(run);
                if (span > 1e-3f)
                    markers.push_back({DangerMarkerKind::Rail, last + glm::vec3(0, danger::railHeight, 0),
                                       run / span, span, hazard});
            }
            markers.push_back({DangerMarkerKind::Post, foot,
                               roadFrameAt(track.road, from + step * static_cast<float>(i)).forward, 0.0f,
                               hazard});
            last = foot;
        }
        // Ahead of the edge on the shoulder, facing a driver coming along the road.
        const RoadFrame f = roadFrameAt(track.road, from - danger::signAhead);
        markers.push_back(
            {DangerMarkerKind::Sign, edgePoint(f.distance, danger::signOut), -f.forward, 0.0f, hazard});
    }
    return markers;
}

}  // namespace rl::content
