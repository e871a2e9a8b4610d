#pragma once
// A level once built: terrain, road, trigger volumes and the object tree that the scene builder turns
// into scene objects. Plain data. Units are metres and seconds; y is up; every rotation turns the
// local +z axis to the object's forward direction (for a volume or gate: along the road), so local +x
// points to the left of the direction of travel.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/track/heightfield.h"

namespace rl::content {

// Trigger tags, compared exactly by the level's behaviours (keep the spelling, "Finish" included).
namespace tag {
inline constexpr std::string_view checkpointStart = "checkpointstart";
inline constexpr std::string_view checkpoint = "checkpoint";
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view star = "star";
inline constexpr std::string_view magnet = "magnet";
inline constexpr std::string_view refuel = "refuel";
inline constexpr std::string_view respawnPlane = "respawnplane";
inline constexpr std::string_view camLeave = "camleave";
inline constexpr std::string_view finish = "Finish";
}  // namespace tag

struct Pose {
    glm::vec3 position{0.0f};                    // metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z); identity faces +z
};

struct RoadSample {
    glm::vec3 position{0.0f};             // centreline point on the road surface
    glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // unit direction of travel
    float width = 10.0f;                  // metres, edge to edge (8 to 12)
    float distance = 0.0f;                // metres from the start of the road, measured along the
                                          // centreline seen from above (so heights never move it)
};

struct RoadMesh {
    std::vector<glm::vec3> vertices;     // left then right edge of each road sample, on the surface
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from above
};

struct Volume {
    std::string tag;                             // one of the tag:: names
    glm::vec3 centre{0.0f};                      // world position
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation, a turn about y only
    glm::vec3 halfExtents{0.5f};                 // metres along local x (across), y (up), z (along)
    float distance = 0.0f;                       // metres along the road
    int group = 0;                               // coin row, gate or hazard number within its tag, from 0
};

enum class NodeKind { Gate, Marker, Volume, FinishCameraPoint, FinishEffect, Pickup };

// One scene object to create. A checkpoint is a Gate whose child 0 is its Marker and child 1 its
// Volume; the "Finish" Volume's child 0 is the FinishCameraPoint, whose child 0 is the FinishEffect.
struct TrackNode {
    std::string name;  // unique within the level
    int parent = -1;   // index into TrackData::nodes, -1 for a root; parents come first
    Pose local;        // relative to the parent; the world pose for a root
    NodeKind kind = NodeKind::Volume;
    int volume = -1;  // index into TrackData::volumes for Volume and Pickup nodes, else -1
};

struct CameraKey {
    float time = 0.0f;         // seconds from the start of the flight
    glm::vec3 position{0.0f};  // world position of the camera
    glm::vec3 lookAt{0.0f};    // world point the camera looks at
};

enum class HazardKind { Drop, DeepEdge };

// A pit beside the road ("respawnplane" at its bottom) or a deep cliff ("camleave").
struct Hazard {
    HazardKind kind = HazardKind::Drop;
    float distance = 0.0f;     // centre, metres along the road
    float length = 0.0f;       // metres along the road (48 for a drop, 64 for a deep edge)
    float width = 0.0f;        // metres out from the road edge (22 or 34)
    int side = 1;              // +1 on the left of the direction of travel, -1 on the right
    float floorHeight = 0.0f;  // world y of the bottom
    int volume = -1;           // index of its zone in TrackData::volumes
};

struct TrackData {
    int levelIndex = 0;
    Heightfield terrain;
    std::vector<RoadSample> road;  // every ~2 m from the start to the end of the run-out
    RoadMesh roadMesh;
    Pose startPose;                  // vehicle spawn, 5 m along the road, facing along it
    float startLineDistance = 0.0f;  // metres along the road of the "checkpointstart" line
    float finishDistance = 0.0f;     // metres along the road of the "Finish" line
    std::vector<Volume> volumes;     // sorted by distance along the road
    std::vector<TrackNode> nodes;
    std::vector<Hazard> hazards;  // sorted by distance along the road
    // Respawn zones along the ordinary road edges ("respawnplane", like a pit's), in road order;
    // kept apart from `volumes`, which hold the level's own gates, pickups and hazard zones.
    std::vector<Volume> verges;
    std::vector<CameraKey> overview;  // the overview flight, first key at time 0
    float overviewSeconds = 0.0f;     // duration of the overview flight (6 to 15)
    float threeStarSeconds = 0.0f;    // level clock bound for three stars (60 to 300)
    int layoutAttempts = 0;           // road layouts tried; 0 when the fallback layout was used
};

// World pose of a node, composed through its parents.
Pose worldPose(const TrackData& track, int node);

}  // namespace rl::content
