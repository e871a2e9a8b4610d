/*
 * Chooses where along a road the level's drops and deep edges go, on which side, and how low their
 * floors lie. planHazards measures the road's curvature and puts its samples in a grid, then gives
 * each hazard an equal slot and searches outward from a random point near the slot's middle. Both
 * passes apply the tests along the road; the first also asks hasRoom about the ground beside it.
 * Each hazard must clear those already placed, so the order of placing affects the result.
 */
#include "content/track/hazard_planner.h"

#include <algorithm>
#include <cmath>

#include "content/track/point_grid.h"
#include "content/track/road_query.h"
#include "content/track/track_rules.h"

namespace rl::content {
namespace {

constexpr float foreignArc = 40.0f;     // road this far beyond a hazard's ends counts as another part
constexpr float foreignRoom = 10.0f;    // metres kept between a hazard and another part's edge
constexpr float insideRadius = 150.0f;  // a pit goes on the inside of a bend only when it is this gentle

// Brings a heading difference into -pi to pi: going from 179 to -179 degrees gives -358, which
// wraps to a turn of 2.
float wrapAngle(float a) {
    while (a > 3.14159265f) a -= 6.28318531f;
    while (a < -3.14159265f) a += 6.28318531f;
    return a;
}

struct Context {
    const std::vector<RoadSample>& road;
    const std::vector<float>& curvature;
    const PointGrid& grid;
    float halfWidth;
};

// Gives the sharpest curvature in the stretch with the sign of the mean, so one value holds both
// severity and main direction: 0.004, 0.004 and -0.006 give 0.006. Without samples it gives 0.
float windowCurvature(const Context& c, float from, float to) {
    float sum = 0.0f;
    float peak = 0.0f;
    int count = 0;
    for (std::size_t i = sampleIndexAt(c.road, from); i < c.road.size() && c.road[i].distance <= to; ++i) {
        sum += c.curvature[i];
        peak = std::max(peak, std::fabs(c.curvature[i]));
        ++count;
    }
    const float mean = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    return std::copysign(peak, mean);
}

// The pit fits: no other part of the road near it, and not folded up on the inside of a tight bend.
bool hasRoom(const Context& c, const Hazard& h) {
    const float bend = windowCurvature(c, h.distance - 0.5f * h.length, h.distance + 0.5f * h.length);
    const bool inside = bend * static_cast<float>(h.side) > 0.0f;
    // Off the inside of a real bend a vehicle flies back over the road, not into the pit.
    if (inside && std::fabs(bend) > 1.0f / insideRadius) return false;
    // Grid points are road sample positions, so half a road is added to keep the room from the
    // other part's edge: a road 8 wide gives 4 + 10 = 14.
    const float reach = c.halfWidth + foreignRoom;
    for (float u = -0.5f; u <= 0.51f; u += 0.25f) {
        const RoadFrame f = roadFrameAt(c.road, h.distance + u * h.length);
        for (float across : {c.halfWidth, c.halfWidth + 0.5f * h.width, c.halfWidth + h.width}) {
            const glm::vec3 p = f.position + f.left * (across * static_cast<float>(h.side));
            bool clear = true;
            c.grid.forNear(glm::vec2(p.x, p.z), reach, [&](int id, glm::vec2 q) {
                const RoadSample& s = c.road[static_cast<std::size_t>(id)];
                // Samples close to the hazard along the road belong to its own stretch and don't
                // count: a pit 20 long ignores road within 50 of its centre.
                if (std::fabs(s.distance - h.distance) > 0.5f * h.length + foreignArc &&
                    glm::length(q - glm::vec2(p.x, p.z)) < reach)
                    clear = false;
            });
            if (!clear) return false;
        }
    }
    return true;
}

}  // namespace

// Turn per metre seen from above, in radians, positive towards side 1. Two 5 m segments whose
// headings differ by 0.05 give 0.01, a bend of radius 100. The first and last samples have no turn
// to measure and stay 0.
std::vector<float> roadCurvature(const std::vector<RoadSample>& road) {
    std::vector<float> k(road.size(), 0.0f);
    for (std::size_t i = 1; i + 1 < road.size(); ++i) {
        const glm::vec3 a = road[i].position - road[i - 1].position;
        const glm::vec3 b = road[i + 1].position - road[i].position;
        const float turn = wrapAngle(std::atan2(b.x, b.z) - std::atan2(a.x, a.z));
        const float span = 0.5f * (glm::length(glm::vec2(a.x, a.z)) + glm::length(glm::vec2(b.x, b.z)));
        k[i] = span > 1e-6f ? turn / span : 0.0f;
    }
    return k;
}

std::vector<Hazard> planHazards(const std::vector<RoadSample>& road, const LevelData& level,
                                const std::vector<float>& gateDistances, float startLine, float finish,
                                TrackRandom& rng) {
    std::vector<Hazard> placed;
    if (road.empty()) return placed;
    const std::vector<float> curvature = roadCurvature(road);
    glm::vec2 lo(road.front().position.x, road.front().position.z), hi = lo;
    for (const RoadSample& s : road) {
        lo = glm::min(lo, glm::vec2(s.position.x, s.position.z));
        hi = glm::max(hi, glm::vec2(s.position.x, s.position.z));
    }
    PointGrid grid(lo, hi, 20.0f);
    for (std::size_t i = 0; i < road.size(); ++i)
        grid.insert(static_cast<int>(i), glm::vec2(road[i].position.x, road[i].position.z));
    const Context context{road, curvature, grid, 0.5f * static_cast<float>(level.roadWidth)};

    const int total = level.drops + level.deepEdges;
    const float from = startLine + rules::hazardFreeStart;
    const float to = finish - rules::hazardFreeEnd;
    const float slot = (to - from) / static_cast<float>(std::max(1, total));

    auto fitsRoad = [&](const Hazard& h) {
        if (h.distance - 0.5f * h.length < from || h.distance + 0.5f * h.length > to) return false;
        for (float g : gateDistances)
            if (std::fabs(g - h.distance) < 0.5f * h.length + rules::hazardToGate) return false;
        for (const Hazard& o : placed)
            if (std::fabs(o.distance - h.distance) < 0.5f * (o.length + h.length) + rules::hazardGap)
                return false;
        return true;
    };

    for (int k = 0; k < total; ++k) {
        // Deep edges spread among the drops rather than bunched at one end.
        const int edgesBefore = (k * level.deepEdges + total / 2) / total;
        // Rounded running totals: 5 hazards with 2 deep edges give 0, 0, 1, 1, 2, 2, so the second
        // and fourth are edges. The last total equals deepEdges, which keeps the count exact.
        const int edgesAfter = ((k + 1) * level.deepEdges + total / 2) / total;
        Hazard h;
        h.kind = edgesAfter > edgesBefore ? HazardKind::DeepEdge : HazardKind::Drop;
        h.length = h.kind == HazardKind::Drop ? rules::dropLength : rules::edgeLength;
        h.width = h.kind == HazardKind::Drop ? rules::dropWidth : rules::edgeWidth;
        // Both random draws come before the search, so each hazard makes the same two calls
        // however long its search takes.
        const float target = from + (static_cast<float>(k) + 0.5f) * slot + rng.range(-0.2f, 0.2f) * slot;
        const int coin = rng.below(2) == 0 ? 1 : -1;

        bool done = false;
        // First with room on the ground, then on any free stretch of road.
        for (int pass = 0; pass < 2 && !done; ++pass) {
            // Tries the target, then 6 m ahead, 6 m back, 12 m ahead and so on, so a place near
            // the target wins.
            for (float offset = 0.0f; offset <= to - from && !done; offset += 6.0f) {
                for (float sign : {1.0f, -1.0f}) {
                    if (offset == 0.0f && sign < 0.0f) continue;
                    h.distance = target + sign * offset;
                    if (!fitsRoad(h)) continue;
                    const float bend =
                        windowCurvature(context, h.distance - 0.5f * h.length, h.distance + 0.5f * h.length);
                    // A bend gentler than a radius of 1000 m counts as straight and the coin
                    // decides; otherwise the outside is tried first.
                    const int outside = std::fabs(bend) < 1e-3f ? coin : (bend > 0.0f ? -1 : 1);
                    for (int side : {outside, -outside}) {
                        h.side = side;
                        if (pass == 1 || hasRoom(context, h)) {
                            done = true;
                            break;
                        }
                    }
                    if (done) break;
                }
            }
        }
        if (done)  // the level checks make a miss unreachable; a missing pit beats an overlapping one
            placed.push_back(h);
    }
    // The search may carry a hazard past its neighbour, so the order of placing need not be road
    // order.
    std::sort(placed.begin(), placed.end(),
              [](const Hazard& a, const Hazard& b) { return a.distance < b.distance; });
    setHazardFloors(road, level, placed);
    return placed;
}

// One floor height serves the whole hazard, measured from the lowest road point along it: heights
// 12, 10.5 and 11 with a depth of 6 give 4.5.
void setHazardFloors(const std::vector<RoadSample>& road, const LevelData& level,
                     std::vector<Hazard>& hazards) {
    for (Hazard& h : hazards) {
        float lowest = 1e9f;
        for (std::size_t i = sampleIndexAt(road, h.distance - 0.5f * h.length);
             i < road.size() && road[i].distance <= h.distance + 0.5f * h.length; ++i)
            lowest = std::min(lowest, road[i].position.y);
        h.floorHeight =
            lowest - static_cast<float>(h.kind == HazardKind::Drop ? level.dropDepth : level.edgeDepth);
    }
}

}  // namespace rl::content
