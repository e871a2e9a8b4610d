#include "content/track/track_objects.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "content/track/road_query.h"
#include "content/track/track_rules.h"

namespace rl::content {
namespace {

const glm::vec3 up(0.0f, 1.0f, 0.0f);
constexpr float spawnHeight = 1.0f;  // gate volumes sit this far above the road: the respawn pose
constexpr float gateHalfHeight = 2.5f;
constexpr float gateHalfDepth = 1.0f;
constexpr float markerHeight = 5.5f;  // the banner across the top of a gate
constexpr float coinHalf = 0.6f;
constexpr float itemHalf = 0.8f;
constexpr float dropZoneGap = 4.0f;    // metres between the road and the top of a respawn zone
constexpr float edgeZoneGap = 6.0f;    // and of a fatal fall zone
constexpr float zoneEndMargin = 8.0f;  // zones reach past a pit's ends, for vehicles still flying
constexpr float zoneSideMargin = 3.0f;

// One object and its children; indices inside a block are local to it.
struct Block {
    float distance = 0.0f;
    std::vector<TrackNode> nodes;
    std::vector<Volume> volumes;
};

Pose inverse(const Pose& p) {
    const glm::quat r = glm::conjugate(p.rotation);
    return {r * -p.position, r};
}

Pose compose(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

Volume makeVolume(std::string_view tag, glm::vec3 centre, glm::quat rotation, glm::vec3 half, float distance,
                  int group) {
    Volume v;
    v.tag = std::string(tag);
    v.centre = centre;
    v.rotation = rotation;
    v.halfExtents = half;
    v.distance = distance;
    v.group = group;
    return v;
}

// A root node that is its own trigger volume.
Block volumeBlock(std::string name, NodeKind kind, Volume volume) {
    Block b;
    b.distance = volume.distance;
    b.nodes.push_back({std::move(name), -1, {volume.centre, volume.rotation}, kind, 0});
    b.volumes.push_back(std::move(volume));
    return b;
}

Volume lineVolume(const std::vector<RoadSample>& road, std::string_view tag, float distance, int group) {
    const RoadFrame f = roadFrameAt(road, distance);
    return makeVolume(tag, f.position + up * spawnHeight, yawFacing(f.forward),
                      glm::vec3(0.5f * f.width + 1.0f, gateHalfHeight, gateHalfDepth), distance, group);
}

Block gateBlock(const std::vector<RoadSample>& road, float distance, int number) {
    const RoadFrame f = roadFrameAt(road, distance);
    const std::string name = "Checkpoint" + std::to_string(number);
    const Pose gate{f.position, yawFacing(f.forward)};
    Block b;
    b.distance = distance;
    b.nodes.push_back({name, -1, gate, NodeKind::Gate, -1});
    b.nodes.push_back({name + "Marker", 0, {up * markerHeight, glm::quat(1, 0, 0, 0)}, NodeKind::Marker, -1});
    b.nodes.push_back({name + "Trigger", 0, {up * spawnHeight, glm::quat(1, 0, 0, 0)}, NodeKind::Volume, 0});
    b.volumes.push_back(lineVolume(road, tag::checkpoint, distance, number - 1));
    return b;
}

// Whether the land leaves the straight sight from `from` to `to` clear by half a metre.
bool clearSight(const Heightfield& land, const glm::vec3& from, const glm::vec3& to) {
    constexpr int kSamples = 32;
    for (int i = 1; i < kSamples; ++i) {
        const glm::vec3 p = glm::mix(from, to, static_cast<float>(i) / kSamples);
        if (land.heightAt(p.x, p.z) + 0.5f > p.y) return false;
    }
    return true;
}

// The finish view: from above the road's side near the end of the run-out, looking back over the
// stretch where a vehicle braking from the line comes to rest, with the line and its arch behind
// it. The resting stretch is held a little right of the middle, clear of the win panel's ad on the
// left. Nearer the line, or from the other side, where the land would stand in the way or the line
// would fall out of the picture; as a last resort just past the line, looking at it.
Pose finishCameraPose(const TrackData& track, float distance) {
    const auto& road = track.road;
    const RoadFrame line = roadFrameAt(road, distance);
    const glm::vec3 lineAt = line.position + up * 2.0f;
    const glm::vec3 restAt = roadFrameAt(road, distance + 28.0f).position + up * 1.0f;
    const float halfView = std::cos(glm::radians(22.0f));  // inside a phone's landscape frame
    const float restRight = std::tan(glm::radians(12.0f));
    for (const float past : {46.0f, 40.0f, 34.0f}) {
        const RoadFrame at = roadFrameAt(road, distance + past);
        for (const float side : {1.0f, -1.0f}) {
            glm::vec3 eye = at.position + at.left * (side * (0.5f * at.width + 3.0f));
            eye.y = std::max(at.position.y, track.terrain.heightAt(eye.x, eye.z)) + 7.0f;
            const glm::vec3 toRest = glm::normalize(restAt - eye);
            // The turned +x of a look along `toRest` points to the picture's left.
            const glm::vec3 right = -(lookRotation(toRest) * glm::vec3(1.0f, 0.0f, 0.0f));
            const glm::vec3 look = glm::normalize(toRest - right * restRight);
            if (glm::dot(look, glm::normalize(lineAt - eye)) > halfView &&
                clearSight(track.terrain, eye, lineAt) && clearSight(track.terrain, eye, restAt))
                return Pose{eye, lookRotation(look)};
        }
    }
    const RoadFrame past = roadFrameAt(road, distance + 12.0f);
    glm::vec3 eye = line.position + line.forward * 12.0f + line.left * (0.5f * line.width + 1.0f);
    eye.y = std::max(past.position.y, line.position.y) + 5.0f;
    return Pose{eye, lookRotation(line.position + up * 1.5f - eye)};
}

Block finishBlock(const TrackData& track, float distance) {
    Block b = volumeBlock("Finish", NodeKind::Volume, lineVolume(track.road, tag::finish, distance, 0));
    const Pose line{b.volumes[0].centre, b.volumes[0].rotation};
    const RoadFrame at = roadFrameAt(track.road, distance);
    const Pose camera = finishCameraPose(track, distance);
    const Pose effect{at.position + up * 3.0f, yawFacing(at.forward)};
    b.nodes.push_back({"FinishCamera", 0, compose(inverse(line), camera), NodeKind::FinishCameraPoint, -1});
    b.nodes.push_back({"FinishEffect", 1, compose(inverse(camera), effect), NodeKind::FinishEffect, -1});
    return b;
}

Block zoneBlock(const TrackData& track, const Hazard& h, int number) {
    const auto& road = track.road;
    const RoadFrame centre = roadFrameAt(road, h.distance);
    const float side = static_cast<float>(h.side);
    // The box around the pit's footprint, which bends with the road.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (float u = -0.5f; u <= 0.501f; u += 0.05f) {
        const RoadFrame f = roadFrameAt(road, h.distance + u * h.length);
        for (float across : {0.5f * f.width - 1.0f, 0.5f * f.width + h.width}) {
            const glm::vec3 p = f.position + f.left * (across * side) - centre.position;
            const glm::vec2 local(glm::dot(p, centre.left), glm::dot(p, centre.forward));
            lo = glm::min(lo, local);
            hi = glm::max(hi, local);
        }
    }
    lo -= glm::vec2(zoneSideMargin, zoneEndMargin);
    hi += glm::vec2(zoneSideMargin, zoneEndMargin);
    const glm::vec2 mid = 0.5f * (lo + hi);
    const glm::vec2 half = 0.5f * (hi - lo);
    // Its top stays clear below every bit of road above it.
    float roadLow = 1e9f;
    for (const RoadSample& s : road) {
        const glm::vec3 p = s.position - centre.position;
        const float reach = 0.5f * s.width;
        if (std::fabs(glm::dot(p, centre.left) - mid.x) <= half.x + reach &&
            std::fabs(glm::dot(p, centre.forward) - mid.y) <= half.y + reach)
            roadLow = std::min(roadLow, s.position.y);
    }
    const bool drop = h.kind == HazardKind::Drop;
    const float top = roadLow - (drop ? dropZoneGap : edgeZoneGap);
    const float bottom = h.floorHeight - 3.0f;
    glm::vec3 position = centre.position + centre.left * mid.x + centre.forward * mid.y;
    position.y = 0.5f * (top + bottom);
    const Volume v = makeVolume(drop ? tag::respawnPlane : tag::camLeave, position, yawFacing(centre.forward),
                                glm::vec3(half.x, 0.5f * (top - bottom), half.y), h.distance, number - 1);
    return volumeBlock((drop ? "Drop" : "Edge") + std::to_string(number) + (drop ? "Respawn" : "Fall"),
                       NodeKind::Volume, v);
}

// Free stretches of road for pickups: each placed item blocks its own stretch plus half a gap.
class RoadSlots {
public:
    RoadSlots(float from, float to) : m_from(from), m_to(to) {}

    void block(float a, float b) { m_taken.emplace_back(a, b); }

    bool isFree(float a, float b) const {
        if (a < m_from || b > m_to) return false;
        for (const auto& [ta, tb] : m_taken)
            if (a < tb && b > ta) return false;
        return true;
    }

    // Start of a free stretch of `length` metres nearest to `wanted`; earlierFirst looks back first,
    // for items that must not come later than planned. Falls back to `wanted` when the road is full.
    float take(float wanted, float length, bool earlierFirst) {
        const float gap = 0.5f * rules::pickupGap;
        const float span = m_to - m_from;
        auto tryAt = [&](float s) {
            if (!isFree(s - gap, s + length + gap)) return false;
            block(s - gap, s + length + gap);
            return true;
        };
        if (earlierFirst) {
            for (float o = 0.0f; o <= span; o += 1.0f)
                if (tryAt(wanted - o)) return wanted - o;
        }
        for (float o = 0.0f; o <= span; o += 1.0f) {
            if (tryAt(wanted + o)) return wanted + o;
            if (tryAt(wanted - o)) return wanted - o;
        }
        block(wanted - gap, wanted + length + gap);
        return wanted;
    }

private:
    float m_from;
    float m_to;
    std::vector<std::pair<float, float>> m_taken;
};

float laneOffset(TrackRandom& rng, float width) {
    const float lanes[3] = {-0.25f, 0.0f, 0.25f};
    return lanes[rng.below(3)] * width;
}

Block pickupBlock(const std::vector<RoadSample>& road, std::string name, std::string_view tag, float distance,
                  float lane, float halfSize, int group) {
    const RoadFrame f = roadFrameAt(road, distance);
    const Volume v = makeVolume(tag, f.position + f.left * lane + up * (halfSize + 0.4f),
                                yawFacing(f.forward), glm::vec3(halfSize), distance, group);
    return volumeBlock(std::move(name), NodeKind::Pickup, v);
}

// Evenly spread targets with a little jitter.
float spread(int k, int count, float from, float to, float phase, TrackRandom& rng) {
    const float step = (to - from) / static_cast<float>(count);
    return from + (static_cast<float>(k) + phase + rng.range(-0.2f, 0.2f)) * step;
}

}  // namespace

std::vector<float> checkpointDistances(const LevelData& level, float startLine, float finish) {
    std::vector<float> out;
    for (int k = 1; k <= level.checkpoints; ++k)
        out.push_back(startLine + (finish - startLine) * static_cast<float>(k) /
                                      static_cast<float>(level.checkpoints + 1));
    return out;
}

void placeTrackObjects(TrackData& track, const LevelData& level, const RunEstimate& run,
                       const FuelModel& fuel, TrackRandom& rng) {
    const auto& road = track.road;
    const float start = track.startLineDistance;
    const float finish = track.finishDistance;
    std::vector<Block> blocks;

    blocks.push_back(
        volumeBlock("StartLine", NodeKind::Volume, lineVolume(road, tag::checkpointStart, start, 0)));
    const std::vector<float> gates = checkpointDistances(level, start, finish);
    for (std::size_t k = 0; k < gates.size(); ++k)
        blocks.push_back(gateBlock(road, gates[k], static_cast<int>(k) + 1));
    blocks.push_back(finishBlock(track, finish));
    int drops = 0, edges = 0;
    for (const Hazard& h : track.hazards)
        blocks.push_back(zoneBlock(track, h, h.kind == HazardKind::Drop ? ++drops : ++edges));

    RoadSlots slots(start + rules::pickupFreeEnds, finish - rules::pickupFreeEnds);
    for (float g : gates) slots.block(g - rules::pickupToGate, g + rules::pickupToGate);
    const float from = start + rules::pickupFreeEnds;
    const float to = finish - rules::pickupFreeEnds;
    const float width = static_cast<float>(level.roadWidth);

    // Fuel cans first: each no later than where a slow run would be down to its reserve, and spread
    // out when the tank has fuel to spare.
    const float burn = fuel.worstBurnPerCleanSecond();
    const float need = burn * run.timeAt(finish);
    for (int k = 1; k <= level.fuelCans; ++k) {
        const float dueAt = fuel.tank - fuel.reserve + static_cast<float>(k - 1) * fuel.canFuel;
        const float even = need * static_cast<float>(k) / static_cast<float>(level.fuelCans + 1);
        const float wanted = std::clamp(run.distanceAt(std::min(dueAt, even) / burn), from, to);
        const float s = slots.take(wanted, 0.0f, true);
        blocks.push_back(pickupBlock(road, "FuelCan" + std::to_string(k), tag::refuel, s,
                                     laneOffset(rng, width), itemHalf, k - 1));
    }
    for (int k = 0; k < level.stars; ++k) {
        const float s = slots.take(spread(k, level.stars, from, to, 0.6f, rng), 0.0f, false);
        blocks.push_back(pickupBlock(road, "Star" + std::to_string(k + 1), tag::star, s,
                                     laneOffset(rng, width), itemHalf, k));
    }
    for (int k = 0; k < level.magnets; ++k) {
        const float s = slots.take(spread(k, level.magnets, from, to, 0.3f, rng), 0.0f, false);
        blocks.push_back(pickupBlock(road, "Magnet" + std::to_string(k + 1), tag::magnet, s,
                                     laneOffset(rng, width), itemHalf, k));
    }
    const float rowLength = static_cast<float>(level.coinsPerRow - 1) * rules::coinSpacing;
    for (int k = 0; k < level.coinRows; ++k) {
        const float s = slots.take(spread(k, level.coinRows, from, to, 0.5f, rng), rowLength, false);
        const float lane = laneOffset(rng, width);
        for (int c = 0; c < level.coinsPerRow; ++c)
            blocks.push_back(pickupBlock(road, "Coin" + std::to_string(k + 1) + "-" + std::to_string(c + 1),
                                         tag::coin, s + static_cast<float>(c) * rules::coinSpacing, lane,
                                         coinHalf, k));
    }

    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.distance < b.distance; });
    track.nodes.clear();
    track.volumes.clear();
    for (const Block& b : blocks) {
        const int nodeBase = static_cast<int>(track.nodes.size());
        const int volumeBase = static_cast<int>(track.volumes.size());
        for (TrackNode n : b.nodes) {
            if (n.parent >= 0) n.parent += nodeBase;
            if (n.volume >= 0) n.volume += volumeBase;
            track.nodes.push_back(std::move(n));
        }
        track.volumes.insert(track.volumes.end(), b.volumes.begin(), b.volumes.end());
    }
    // A zone's distance is its pit's centre, which can fall between coins: sort the volumes themselves.
    std::vector<int> order(track.volumes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return track.volumes[static_cast<std::size_t>(a)].distance <
               track.volumes[static_cast<std::size_t>(b)].distance;
    });
    std::vector<int> newIndex(order.size());
    std::vector<Volume> sorted;
    sorted.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newIndex[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(std::move(track.volumes[static_cast<std::size_t>(order[i])]));
    }
    track.volumes = std::move(sorted);
    for (TrackNode& n : track.nodes)
        if (n.volume >= 0) n.volume = newIndex[static_cast<std::size_t>(n.volume)];
    for (Hazard& h : track.hazards) {
        const std::string_view wanted = h.kind == HazardKind::Drop ? tag::respawnPlane : tag::camLeave;
        for (std::size_t i = 0; i < track.volumes.size(); ++i)
            if (track.volumes[i].tag == wanted && track.volumes[i].distance == h.distance)
                h.volume = static_cast<int>(i);
    }
}

}  // namespace rl::content
