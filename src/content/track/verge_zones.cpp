#include "content/track/verge_zones.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/track/road_query.h"

namespace rl::content {
namespace {

// A box seen from above: centre, unit axes (across, along) and half sizes along them.
struct Footprint {
    glm::vec2 centre;
    glm::vec2 across;
    glm::vec2 along;
    glm::vec2 half;
};

Footprint footprintOf(const Volume& v) {
    const glm::vec3 x = v.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 z = v.rotation * glm::vec3(0, 0, 1);
    return {{v.centre.x, v.centre.z},
            glm::normalize(glm::vec2(x.x, x.z)),
            glm::normalize(glm::vec2(z.x, z.z)),
            {v.halfExtents.x, v.halfExtents.z}};
}

// Separating axes: two boxes overlap unless one of their four axes parts them.
bool overlap(const Footprint& a, const Footprint& b) {
    const glm::vec2 d = b.centre - a.centre;
    for (const glm::vec2& axis : {a.across, a.along, b.across, b.along}) {
        const float ra =
            a.half.x * std::fabs(glm::dot(a.across, axis)) + a.half.y * std::fabs(glm::dot(a.along, axis));
        const float rb =
            b.half.x * std::fabs(glm::dot(b.across, axis)) + b.half.y * std::fabs(glm::dot(b.along, axis));
        if (std::fabs(glm::dot(d, axis)) > ra + rb) return false;
    }
    return true;
}

// Stretches of road on one side with no hazard beside them (nor near its ends).
std::vector<std::pair<float, float>> freeStretches(const TrackData& track, int side, float end) {
    std::vector<std::pair<float, float>> taken;
    for (const Hazard& h : track.hazards)
        if (h.side == side)
            taken.emplace_back(h.distance - 0.5f * h.length - verge::hazardMargin,
                               h.distance + 0.5f * h.length + verge::hazardMargin);
    std::sort(taken.begin(), taken.end());
    std::vector<std::pair<float, float>> free;
    float at = 0.0f;
    for (const auto& [a, b] : taken) {
        if (a > at) free.emplace_back(at, a);
        at = std::max(at, b);
    }
    if (at < end) free.emplace_back(at, end);
    return free;
}

// The zone beside road [from, to] reaching `reach` metres out from the edge.
Volume vergeBox(const TrackData& track, float from, float to, int side, float reach, float shoulder,
                float ground) {
    const auto& road = track.road;
    const float middle = 0.5f * (from + to);
    const RoadFrame centre = roadFrameAt(road, middle);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int k = 0; k <= 4; ++k) {
        const RoadFrame f = roadFrameAt(road, from + (to - from) * static_cast<float>(k) / 4.0f);
        for (float across : {0.5f * f.width + shoulder + verge::inset, 0.5f * f.width + reach}) {
            const glm::vec3 p = f.position + f.left * (across * static_cast<float>(side)) - centre.position;
            const glm::vec2 local(glm::dot(p, centre.left), glm::dot(p, centre.forward));
            lo = glm::min(lo, local);
            hi = glm::max(hi, local);
        }
    }
    const glm::vec2 mid = 0.5f * (lo + hi);
    const glm::vec2 half = 0.5f * (hi - lo);
    // Below every bit of road over it, this stretch's own and any other part's that passes by.
    float roadLow = 1e9f;
    for (std::size_t i = sampleIndexAt(road, from); i < road.size() && road[i].distance <= to; ++i)
        roadLow = std::min(roadLow, road[i].position.y);
    for (const RoadSample& s : road) {
        const glm::vec3 p = s.position - centre.position;
        const float margin = 0.5f * s.width + shoulder;
        if (std::fabs(glm::dot(p, centre.left) - mid.x) <= half.x + margin &&
            std::fabs(glm::dot(p, centre.forward) - mid.y) <= half.y + margin)
            roadLow = std::min(roadLow, s.position.y);
    }
    const float top = roadLow - verge::fallDepth;
    // Deep enough that nothing falls through it in a step; no deeper, so that few zones are near
    // a vehicle at a time (the physics looks closer at those).
    const float bottom = std::max(top - verge::zoneDepth, std::min(ground, top) - 10.0f);
    Volume v;
    v.tag = std::string(tag::respawnPlane);
    v.centre = centre.position + centre.left * mid.x + centre.forward * mid.y;
    v.centre.y = 0.5f * (top + bottom);
    v.rotation = yawFacing(centre.forward);
    v.halfExtents = glm::vec3(half.x, 0.5f * (top - bottom), half.y);
    v.distance = middle;
    return v;
}

}  // namespace

std::vector<Volume> buildVergeZones(const TrackData& track, float shoulder) {
    std::vector<Volume> zones;
    const auto& road = track.road;
    if (road.size() < 2) return zones;
    float ground = 1e9f;
    for (float h : track.terrain.heights) ground = std::min(ground, h);
    // A falling vehicle must meet a hazard's own zone first, so no verge reaches over one.
    std::vector<Footprint> hazardZones;
    for (const Hazard& h : track.hazards)
        if (h.volume >= 0)
            hazardZones.push_back(footprintOf(track.volumes[static_cast<std::size_t>(h.volume)]));
    auto clear = [&](const Volume& v) {
        const Footprint f = footprintOf(v);
        return std::none_of(hazardZones.begin(), hazardZones.end(),
                            [&](const Footprint& z) { return overlap(f, z); });
    };
    const float end = road.back().distance;
    for (int side : {1, -1}) {
        for (const auto& [a, b] : freeStretches(track, side, end)) {
            const int pieces = std::max(1, static_cast<int>(std::ceil((b - a) / verge::pieceLength)));
            const float step = (b - a) / static_cast<float>(pieces);
            // Reaching less far where the full reach would cross a hazard's zone, and in shorter
            // pieces where even that does not fit.
            auto place = [&](auto& self, float from, float to) -> void {
                for (float reach = verge::reach; reach >= verge::minReach; reach *= 0.6f) {
                    const Volume v = vergeBox(track, from, to, side, reach, shoulder, ground);
                    if (clear(v)) {
                        zones.push_back(v);
                        return;
                    }
                }
                if (to - from < 2.0f * verge::minPiece) return;
                const float middle = 0.5f * (from + to);
                self(self, from, middle);
                self(self, middle, to);
            };
            for (int k = 0; k < pieces; ++k)
                place(place, a + step * static_cast<float>(k), a + step * static_cast<float>(k + 1));
        }
    }
    std::stable_sort(zones.begin(), zones.end(),
                     [](const Volume& x, const Volume& y) { return x.distance < y.distance; });
    for (std::size_t i = 0; i < zones.size(); ++i) zones[i].group = static_cast<int>(i);
    return zones;
}

}  // namespace rl::content
