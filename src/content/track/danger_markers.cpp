#include "content/track/danger_markers.h"

#include <cmath>

#include "content/track/road_query.h"

namespace rl::content {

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
        // As far as its fatal zone reaches past the cliff's ends.
        const float length = h.length + 2.0f * danger::beyondEnds;
        const float from = h.distance - 0.5f * length;
        const int posts = static_cast<int>(std::floor(length / danger::postSpacing)) + 1;
        const float step = length / static_cast<float>(posts - 1);
        glm::vec3 last(0.0f);
        for (int i = 0; i < posts; ++i) {
            const glm::vec3 foot = edgePoint(from + step * static_cast<float>(i), -danger::postInset);
            if (i > 0) {
                const glm::vec3 run = foot - last;
                const float length = glm::length(run);
                if (length > 1e-3f)
                    markers.push_back({DangerMarkerKind::Rail, last + glm::vec3(0, danger::railHeight, 0),
                                       run / length, length, hazard});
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
