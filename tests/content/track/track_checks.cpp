/*
 * Holds a finished track up against the level data it was built from and reports broken rules as
 * GoogleTest failures. checkTrack runs one helper after another over the same two const inputs:
 * road shape, ground under the road, volumes, hazards, node tree, then start pose and overview
 * flight. An ASSERT returns from just the helper it stands in, so the later helpers still run
 * after a fatal failure. The hazard helper relies on fallsIntoZone, a small simulation of a body
 * in free fall. shippedLevel loads a level's data and shippedTrack builds its track on first
 * request and keeps it.
 */
#include "track_checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "content/track/road_query.h"
#include "content/track/track_builder.h"

namespace rl::content::testing {
namespace {

// 180 divided by pi: turns the radians from atan into degrees.
constexpr float degrees = 57.2957795f;

// Drops the height, so the result's y is the world's z. Lengths of flat vectors are distances as
// seen from above.
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

bool isPickup(const std::string& tag) {
    return tag == "coin" || tag == "star" || tag == "magnet" || tag == "refuel";
}
bool crossesRoad(const std::string& tag) {
    return tag == "checkpoint" || tag == "checkpointstart" || tag == "Finish";
}

// The conjugate undoes the rotation only because the quaternion has unit length. It brings the
// point into the box's own axes, where each coordinate can be compared with its half extent. A
// point exactly on a face counts as inside.
bool insideBox(const Volume& v, glm::vec3 p) {
    const glm::vec3 local = glm::conjugate(v.rotation) * (p - v.centre);
    return std::fabs(local.x) <= v.halfExtents.x && std::fabs(local.y) <= v.halfExtents.y &&
           std::fabs(local.z) <= v.halfExtents.z;
}

void checkRoad(const TrackData& t, const LevelData& level) {
    const auto& road = t.road;
    // Fatal because back() needs a sample, and the radius loop below needs at least seven to look
    // at any point.
    ASSERT_GT(road.size(), 10u);
    EXPECT_GE(road.back().distance, t.finishDistance + 45.0f) << "no run-out after the finish";
    EXPECT_FLOAT_EQ(t.finishDistance - t.startLineDistance, static_cast<float>(level.roadLength));
    float steepest = 0.0f;
    float tightest = 1e9f;
    for (std::size_t i = 1; i < road.size(); ++i) {
        const glm::vec3 step = road[i].position - road[i - 1].position;
        const float run = glm::length(flat(step));
        // Fatal, as the slope below divides by this run. The even 2 m spacing is also what lets
        // the later loops count samples instead of measuring metres.
        ASSERT_NEAR(run, 2.0f, 0.1f) << "sample " << i;
        ASSERT_NEAR(road[i].distance - road[i - 1].distance, run, 1e-3f)
            << "distances are measured from above";
        ASSERT_NEAR(glm::length(road[i].tangent), 1.0f, 1e-4f);
        ASSERT_EQ(road[i].width, static_cast<float>(level.roadWidth));
        // Slope is rise over horizontal run: a step that climbs 0.2 m over 2 m gives atan(0.1),
        // about 5.7 degrees. The absolute value treats climbs and descents alike.
        steepest = std::max(steepest, std::atan(std::fabs(step.y) / run) * degrees);
        ASSERT_GT(t.terrain.insideMargin(road[i].position.x, road[i].position.z), 100.0f)
            << "road leaves the terrain at sample " << i;
    }
    // Radius of the circle through points 6 m either side, seen from above.
    for (std::size_t i = 3; i + 3 < road.size(); ++i) {
        const glm::vec2 a = flat(road[i - 3].position), b = flat(road[i].position),
                        c = flat(road[i + 3].position);
        // Twice the area of the triangle a, b, c. The circle through its corners has radius
        // (product of the sides) / (4 * area), hence the division by 2 * cross. For corners (0,0),
        // (6,0), (6,6) the cross is 36 and the product about 305.5, which gives a radius of about
        // 4.24.
        const float cross = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        // Points in a line have no finite radius and would divide by zero. A road that is straight
        // throughout leaves tightest at 1e9 and passes.
        if (cross > 1e-4f)
            tightest = std::min(
                tightest, glm::length(b - a) * glm::length(c - b) * glm::length(c - a) / (2.0f * cross));
    }
    EXPECT_LE(steepest, static_cast<float>(level.maxSlopeDegrees) + 1e-3f);
    EXPECT_GE(tightest, static_cast<float>(level.minTurnRadius));
    EXPECT_GE(tightest, 25.0f);
    // No part of the road comes near another part more than 100 m of road away.
    float closest = 1e9f;
    // Starting 51 samples on, about 102 m at 2 m each, keeps a point from being compared with its
    // own neighbours along the road. With too few samples for any pair, closest stays at 1e9.
    for (std::size_t i = 0; i < road.size(); ++i)
        for (std::size_t j = i + 51; j < road.size(); ++j)
            closest = std::min(closest, glm::length(flat(road[i].position) - flat(road[j].position)));
    EXPECT_GE(closest, 40.0f) << "the road comes back too close to itself";
}

// Distances are measured along the road from the hazard's middle: a 20 m long hazard with a margin
// of 12 covers 22 m either way.
bool nearHazard(const TrackData& t, float distance, float margin) {
    for (const Hazard& h : t.hazards)
        if (std::fabs(distance - h.distance) <= 0.5f * h.length + margin) return true;
    return false;
}

void checkTerrainUnderRoad(const TrackData& t) {
    for (const RoadSample& s : t.road) {
        const RoadFrame f = roadFrameAt(t.road, s.distance);
        // Samples the centre line and a point 0.1 m inside each edge: on an 8 m road these lie at
        // -3.9, 0 and 3.9 m.
        for (float across : {-0.5f, 0.0f, 0.5f}) {
            const glm::vec3 p = s.position + f.left * (across * (s.width - 0.2f));
            const float ground = t.terrain.heightAt(p.x, p.z);
            ASSERT_LE(ground, s.position.y + 0.01f) << "ground above the road at " << s.distance;
            // The ground may not rise above the road at any of the three points, but how far it
            // may lie below is tested only on the centre line and away from hazards, where the
            // land is cut down.
            if (across == 0.0f && !nearHazard(t, s.distance, 12.0f)) {
                ASSERT_GE(ground, s.position.y - 1.0f) << "road floats above the ground at " << s.distance;
            }
        }
    }
}

void checkVolumes(const TrackData& t, const LevelData& level) {
    std::map<std::string, int> counts;
    for (const Volume& v : t.volumes) ++counts[v.tag];
    EXPECT_EQ(counts["checkpointstart"], 1);
    EXPECT_EQ(counts["Finish"], 1);
    EXPECT_EQ(counts["checkpoint"], level.checkpoints);
    EXPECT_EQ(counts["coin"], level.coinRows * level.coinsPerRow);
    EXPECT_EQ(counts["star"], level.stars);
    EXPECT_EQ(counts["magnet"], level.magnets);
    EXPECT_EQ(counts["refuel"], level.fuelCans);
    EXPECT_EQ(counts["respawnplane"], level.drops);
    EXPECT_EQ(counts["camleave"], level.deepEdges);
    for (const char* tag : {"checkpoint", "coin", "star", "magnet", "refuel", "respawnplane"})
        EXPECT_GE(counts[tag], 2) << tag;
    EXPECT_GE(counts["camleave"], 1);
    // Looking up a missing tag with [] inserts it with a count of zero, so after the lines above
    // the map holds the nine known tags whether or not the track uses them. A tenth entry can only
    // come from an unknown tag. This check must therefore stay after those lookups.
    EXPECT_EQ(counts.size(), 9u) << "a tag outside the known set";

    // front() and back() are undefined on an empty vector.
    ASSERT_FALSE(t.volumes.empty());
    EXPECT_EQ(t.volumes.front().tag, "checkpointstart");
    EXPECT_EQ(t.volumes.back().tag, "Finish");
    EXPECT_FLOAT_EQ(t.volumes.front().distance, t.startLineDistance);
    EXPECT_FLOAT_EQ(t.volumes.back().distance, t.finishDistance);
    std::vector<float> pickupDistances;
    for (std::size_t i = 0; i < t.volumes.size(); ++i) {
        const Volume& v = t.volumes[i];
        SCOPED_TRACE(v.tag + " at " + std::to_string(v.distance));
        if (i > 0) {
            EXPECT_GE(v.distance, t.volumes[i - 1].distance) << "volumes out of road order";
        }
        // Local +z is a volume's forward direction. Any pitch would give it a vertical part.
        const glm::vec3 facing = v.rotation * glm::vec3(0, 0, 1);
        EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << "volumes turn about y only";
        // Zones below the road have no place on its surface; checkHazards tests them instead.
        if (!isPickup(v.tag) && !crossesRoad(v.tag)) continue;
        const RoadFrame f = roadFrameAt(t.road, v.distance);
        const glm::vec3 offset = v.centre - f.position;
        EXPECT_NEAR(glm::dot(offset, f.forward), 0.0f, 0.3f) << "not at its distance";
        const float across = glm::dot(offset, f.left);
        // Height of the box's centre over the road. The two height checks below make the box reach
        // down to 0.5 m or lower and up to 1 m or higher: a centre at 0.8 with half height 0.5
        // spans 0.3 to 1.3 and passes.
        const float above = v.centre.y - f.position.y;
        // Allows about 8 degrees between the box and the road direction.
        EXPECT_GT(glm::dot(facing, f.forward), 0.99f);
        // On the road surface: a vehicle driving over it passes through the box.
        EXPECT_LE(above - v.halfExtents.y, 0.5f);
        EXPECT_GE(above + v.halfExtents.y, 1.0f);
        if (crossesRoad(v.tag)) {
            EXPECT_NEAR(across, 0.0f, 1e-3f);
            EXPECT_GE(v.halfExtents.x, 0.5f * f.width) << "a gate must span the road";
            EXPECT_NEAR(above, 1.0f, 0.01f) << "gate centres are respawn poses";
        } else {
            // The whole box must fit, not just its centre: on a 10 m road a pickup with half width
            // 0.6 may sit at most 4.4 m from the centre line.
            EXPECT_LE(std::fabs(across) + v.halfExtents.x, 0.5f * f.width) << "pickup off the road";
            EXPECT_GE(v.distance, t.startLineDistance + 10.0f);
            EXPECT_LE(v.distance, t.finishDistance - 10.0f);
            pickupDistances.push_back(v.distance);
        }
    }
    // Once sorted, comparing neighbours is enough to prove the gap for every pair of pickups,
    // whatever their kinds or their side of the road.
    std::sort(pickupDistances.begin(), pickupDistances.end());
    for (std::size_t i = 1; i < pickupDistances.size(); ++i)
        EXPECT_GE(pickupDistances[i] - pickupDistances[i - 1], 3.9f) << "pickups overlap";
}

void checkHazards(const TrackData& t, const LevelData& level) {
    for (const Hazard& h : t.hazards) {
        SCOPED_TRACE("hazard at " + std::to_string(h.distance));
        // Both bounds are fatal because the index is used straight away, and again unchecked in
        // fallsIntoZone.
        ASSERT_GE(h.volume, 0);
        ASSERT_LT(h.volume, static_cast<int>(t.volumes.size()));
        const Volume& zone = t.volumes[static_cast<std::size_t>(h.volume)];
        const bool drop = h.kind == HazardKind::Drop;
        EXPECT_EQ(zone.tag, drop ? "respawnplane" : "camleave");
        const RoadFrame f = roadFrameAt(t.road, h.distance);
        // Positive downwards, from the road surface at the hazard's middle to the pit floor.
        const float depth = f.position.y - h.floorHeight;
        EXPECT_GE(depth, static_cast<float>(drop ? level.dropDepth : level.edgeDepth) - 1e-3f);
        if (!drop) {
            EXPECT_GE(depth, 20.0f) << "a deep edge drops tens of metres";
        }
        // The pit is there: its middle is at the floor.
        const glm::vec3 middle =
            f.position + f.left * (static_cast<float>(h.side) * (0.5f * f.width + 0.5f * h.width));
        // The middle is half the road plus half the pit away from the centre line, on the hazard's
        // side: 4 + 10 = 14 m for an 8 m road and a 20 m wide pit.
        EXPECT_NEAR(t.terrain.heightAt(middle.x, middle.z), h.floorHeight, 0.5f);
        EXPECT_TRUE(insideBox(zone, glm::vec3(middle.x, h.floorHeight + 1.0f, middle.z)));
        // The zone's top is well below any road above it, so driving never touches it.
        const float top = zone.centre.y + zone.halfExtents.y;
        // Goes over the whole road, not just the stretch beside the hazard, since another stretch
        // may pass over the zone. Heights are compared only where the zone's footprint, grown by
        // half the road's width, reaches the sample.
        for (const RoadSample& s : t.road) {
            const glm::vec3 local = glm::conjugate(zone.rotation) * (s.position - zone.centre);
            if (std::fabs(local.x) <= zone.halfExtents.x + 0.5f * s.width &&
                std::fabs(local.z) <= zone.halfExtents.z + 0.5f * s.width) {
                ASSERT_GE(s.position.y - top, 3.5f) << "zone too close under the road at " << s.distance;
            }
        }
        // A vehicle that runs off the edge into the pit lands in the zone.
        for (float at : {h.distance - 0.5f * h.length + 4.0f, h.distance - 0.25f * h.length, h.distance})
            for (float along : {0.0f, 9.0f, 18.0f})
                for (float sideways : {2.0f, 5.0f, 8.0f})
                    EXPECT_TRUE(fallsIntoZone(t, h, at, along, sideways))
                        << "leaving at " << at << " with " << along << " m/s along, " << sideways
                        << " m/s across";
    }
}

// Works in two passes. The first checks each node by itself and gathers the child lists; the
// second needs those lists complete to check gates and the finish, as children come after their
// parents.
void checkNodes(const TrackData& t) {
    std::set<std::string> names;
    std::vector<int> volumeUse(t.volumes.size(), 0);
    std::vector<std::vector<int>> children(t.nodes.size());
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        const TrackNode& n = t.nodes[i];
        EXPECT_TRUE(names.insert(n.name).second) << "duplicate name " << n.name;
        // A parent's index is lower than its child's, so a walk up the tree must end. A negative
        // parent marks a root.
        ASSERT_LT(n.parent, static_cast<int>(i)) << n.name << ": parents come first";
        // Nodes are visited in index order, so each list keeps its children in that order. The
        // second pass depends on it when it expects a certain kind at child 0.
        if (n.parent >= 0) children[static_cast<std::size_t>(n.parent)].push_back(static_cast<int>(i));
        const bool hasVolume = n.kind == NodeKind::Volume || n.kind == NodeKind::Pickup;
        EXPECT_EQ(hasVolume, n.volume >= 0) << n.name;
        if (n.volume >= 0) {
            ASSERT_LT(n.volume, static_cast<int>(t.volumes.size()));
            ++volumeUse[static_cast<std::size_t>(n.volume)];
            const Volume& v = t.volumes[static_cast<std::size_t>(n.volume)];
            const Pose world = worldPose(t, static_cast<int>(i));
            EXPECT_LT(glm::length(world.position - v.centre), 1e-3f) << n.name;
            // A quaternion and its negative are the same rotation, so the sign of the dot product
            // is ignored.
            EXPECT_GT(std::fabs(glm::dot(world.rotation, v.rotation)), 0.99999f) << n.name;
            EXPECT_EQ(n.kind == NodeKind::Pickup, isPickup(v.tag)) << n.name;
        }
    }
    // Catches both a volume that no node refers to (0) and one shared by several nodes (2 or
    // more).
    for (int use : volumeUse) EXPECT_EQ(use, 1) << "every volume has exactly one node";
    int gates = 0, finishes = 0;
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        const TrackNode& n = t.nodes[i];
        const auto& kids = children[i];
        if (n.kind == NodeKind::Gate) {
            ++gates;
            ASSERT_EQ(kids.size(), 2u) << n.name;
            EXPECT_EQ(t.nodes[static_cast<std::size_t>(kids[0])].kind, NodeKind::Marker)
                << "child 0 is the marker";
            const TrackNode& trigger = t.nodes[static_cast<std::size_t>(kids[1])];
            ASSERT_EQ(trigger.kind, NodeKind::Volume);
            EXPECT_EQ(t.volumes[static_cast<std::size_t>(trigger.volume)].tag, "checkpoint");
        }
        if (n.volume >= 0 && t.volumes[static_cast<std::size_t>(n.volume)].tag == "checkpoint") {
            EXPECT_EQ(t.nodes[static_cast<std::size_t>(n.parent)].kind, NodeKind::Gate);
        }
        if (n.volume >= 0 && t.volumes[static_cast<std::size_t>(n.volume)].tag == "Finish") {
            ++finishes;
            // The finish volume's first child is the camera point, and the camera point's first
            // child is the effect. Each list is checked for being empty before its first entry is
            // read.
            ASSERT_FALSE(kids.empty());
            const int camera = kids[0];
            ASSERT_EQ(t.nodes[static_cast<std::size_t>(camera)].kind, NodeKind::FinishCameraPoint);
            ASSERT_FALSE(children[static_cast<std::size_t>(camera)].empty());
            EXPECT_EQ(t.nodes[static_cast<std::size_t>(children[static_cast<std::size_t>(camera)][0])].kind,
                      NodeKind::FinishEffect);
            // Above the road's side, with the line and the stretch past it where a braking vehicle
            // comes to rest in view, and no land in between.
            const Pose eye = worldPose(t, camera);
            const Volume& line = t.volumes[static_cast<std::size_t>(n.volume)];
            const RoadFrame f = roadFrameAt(t.road, line.distance);
            EXPECT_GE(eye.position.y - t.terrain.heightAt(eye.position.x, eye.position.z), 2.0f);
            EXPECT_GE(eye.position.y - f.position.y, 3.0f);
            const glm::vec3 look = eye.rotation * glm::vec3(0, 0, 1);
            // Within 25 degrees of the view direction. The cosine grows as the angle shrinks, so a
            // larger dot product means closer to the middle of the view.
            auto inView = [&](const glm::vec3& p) {
                return glm::dot(look, glm::normalize(p - eye.position)) > std::cos(glm::radians(25.0f));
            };
            // Tests 39 points between the eye and the target, leaving out both ends. Over a 40 m
            // line that is one every metre, so a narrower ridge can slip between them.
            auto clear = [&](const glm::vec3& p) {
                for (int k = 1; k < 40; ++k) {
                    const glm::vec3 q = glm::mix(eye.position, p, static_cast<float>(k) / 40.0f);
                    if (t.terrain.heightAt(q.x, q.z) > q.y) return false;
                }
                return true;
            };
            const glm::vec3 lineAt = f.position + glm::vec3(0, 1.5f, 0);
            EXPECT_TRUE(inView(lineAt));
            EXPECT_TRUE(clear(lineAt));
            // Off the road, whichever side; from afar where the land allows, else just past the line.
            float nearest = 1e9f, pastLine = 0.0f;
            for (const RoadSample& s : t.road) {
                const float d =
                    glm::length(glm::vec2(s.position.x - eye.position.x, s.position.z - eye.position.z));
                // Keeps the nearest road sample and how far along the road it lies from the line;
                // a negative value would put the camera before the finish.
                if (d < nearest) nearest = d, pastLine = s.distance - line.distance;
            }
            EXPECT_GE(nearest, 0.5f * f.width - 1.0f);
            EXPECT_GE(pastLine, 8.0f);
            // A camera close to the line is only required to see the line itself. One farther on
            // must also see where vehicles stop, 15 and 25 m past it.
            if (pastLine > 20.0f) {
                for (const float rest : {15.0f, 25.0f}) {
                    const glm::vec3 at =
                        roadFrameAt(t.road, line.distance + rest).position + glm::vec3(0, 1.0f, 0);
                    EXPECT_TRUE(inView(at)) << rest << " m past the line";
                    EXPECT_TRUE(clear(at)) << rest << " m past the line";
                }
            }
        }
    }
    EXPECT_GE(gates, 2);
    EXPECT_EQ(finishes, 1);
}

void checkStartAndOverview(const TrackData& t, const LevelData& level) {
    // The start pose belongs 5 m along the road, the same distance that is compared with the start
    // line below.
    const RoadFrame f = roadFrameAt(t.road, 5.0f);
    const glm::vec3 offset = t.startPose.position - f.position;
    EXPECT_LT(glm::length(flat(offset)), 0.05f);
    // The pose is the chassis centre: above the height at which every chassis rests on its wheels
    // (about 0.9 m), low enough that it settles without a jolt.
    EXPECT_GT(offset.y, 1.0f);
    EXPECT_LT(offset.y, 2.0f);
    // Allows less than one degree between the vehicle and the road.
    EXPECT_GT(glm::dot(t.startPose.rotation * glm::vec3(0, 0, 1), f.forward), 0.9999f);
    EXPECT_LT(5.0f, t.startLineDistance) << "the vehicle waits behind the start line";

    EXPECT_FLOAT_EQ(t.overviewSeconds, static_cast<float>(level.overviewSeconds));
    EXPECT_GE(t.overviewSeconds, 6.0f);
    EXPECT_LE(t.overviewSeconds, 15.0f);
    ASSERT_GE(t.overview.size(), 2u);
    EXPECT_EQ(t.overview.front().time, 0.0f);
    EXPECT_FLOAT_EQ(t.overview.back().time, t.overviewSeconds);
    EXPECT_LT(glm::length(flat(t.overview.front().position - t.startPose.position)), 60.0f);
    EXPECT_LT(glm::length(flat(t.overview.back().position - roadFrameAt(t.road, t.finishDistance).position)),
              60.0f);
    for (std::size_t k = 1; k < t.overview.size(); ++k) {
        const CameraKey& a = t.overview[k - 1];
        const CameraKey& b = t.overview[k];
        EXPECT_GT(b.time, a.time);
        // Tests 21 points on the straight line between two keys, both ends included; with keys 100
        // m apart that is one every 5 m.
        for (int j = 0; j <= 20; ++j) {
            const glm::vec3 p = a.position + (b.position - a.position) * (static_cast<float>(j) / 20.0f);
            ASSERT_GE(p.y - t.terrain.heightAt(p.x, p.z), 5.0f)
                << "overview flies into the ground after key " << k - 1;
        }
    }
}

}  // namespace

// Steps a point through free fall without drag, starting at the road's edge 0.3 m above the
// surface. The hazard's side picks the left or right edge and turns acrossSpeed outwards.
// checkHazards launches 27 such falls per hazard. The hazard's volume index must already be known
// to be valid.
bool fallsIntoZone(const TrackData& t, const Hazard& h, float distance, float alongSpeed, float acrossSpeed) {
    const Volume& zone = t.volumes[static_cast<std::size_t>(h.volume)];
    const RoadFrame f = roadFrameAt(t.road, distance);
    const glm::vec3 out = f.left * static_cast<float>(h.side);
    glm::vec3 p = f.position + out * (0.5f * f.width) + glm::vec3(0, 0.3f, 0);
    glm::vec3 v = f.forward * alongSpeed + out * acrossSpeed;
    const float dt = 0.005f;
    // 2000 steps of 0.005 s give up after 10 s. A 20 m fall takes about 2 s, in which 5 m/s across
    // carries the body about 10 m out.
    for (int step = 0; step < 2000; ++step) {
        v.y -= 9.81f * dt;
        p += v * dt;
        // The zone is tested before the ground, so a step that ends in the zone and just under the
        // terrain still counts as a hit.
        if (insideBox(zone, p)) return true;
        if (p.y < t.terrain.heightAt(p.x, p.z)) return false;
    }
    return false;
}

void checkTrack(const TrackData& track, const LevelData& level) {
    EXPECT_EQ(track.levelIndex, level.index);
    checkRoad(track, level);
    checkTerrainUnderRoad(track);
    checkVolumes(track, level);
    checkHazards(track, level);
    checkNodes(track);
    checkStartAndOverview(track, level);
}

// The failed expectation is not fatal: the caller gets a default LevelData and carries on, with
// the test already marked as failed.
LevelData shippedLevel(int index) {
    std::string error;
    const auto data = loadLevelData(index, error);
    EXPECT_TRUE(data) << error;
    return data.value_or(LevelData{});
}

// The first request for an index creates an empty slot and fills it; later ones reuse it. The
// static map owns the tracks, so the returned reference stays valid while other levels are added.
// Callers share one const object and cannot alter it for each other.
const TrackData& shippedTrack(int index) {
    static std::map<int, std::unique_ptr<TrackData>> built;
    auto& slot = built[index];
    if (!slot) slot = std::make_unique<TrackData>(buildTrack(shippedLevel(index)));
    return *slot;
}

}  // namespace rl::content::testing
