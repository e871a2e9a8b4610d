#pragma once
// Where a level's scenery stands: trees, bushes, rocks and fences scattered over the terrain by
// rules, the same every time for a level. Never on or beside the road (a car's width of clear
// shoulder), trees denser in the valleys and thinning towards the tops, nothing but rocks on steep
// faces, nothing at all on snow; rows of low tufts, bushes and rocks along the roadsides. Plain data for the
// window to draw; the physics never sees it.

#include "content/track/track_data.h"

#include <vector>

namespace rl::content {

enum class SceneryKind { Conifer, Broadleaf, Bush, Rock, Fence, Tuft };
inline constexpr int kSceneryKinds = 6;

struct SceneryItem {
    SceneryKind kind = SceneryKind::Rock;
    glm::vec3 position{0.0f};  // world, on the ground
    float yaw = 0.0f;          // radians about y
    float scale = 1.0f;        // of the kind's own size
    float shade = 1.0f;        // 0.8..1.2: no two trees quite the same colour
};

struct SceneryRules {
    float density = 1.0f;       // scales every count (the quality level and the level's look)
    float snowLine = 0.84f;     // share of the land's height range above which snow lies: none there
    float coniferShare = 0.6f;  // of the trees
    float clearance = 3.0f;     // metres kept clear beyond each road edge
    float spacing = 7.0f;       // metres between the candidate spots of the scatter grid
    // The roadside rows: grass tufts, bushes and rocks along both edges just past the clear
    // shoulder, where a driver looks. Share of their spots filled (0 none .. 1 all); the density
    // does not thin them, so the cheapest quality keeps its roadsides dressed.
    float roadside = 1.0f;
};

// The scatter for a level's terrain and road. Sorted by nothing in particular.
std::vector<SceneryItem> layoutScenery(const TrackData& track, const SceneryRules& rules);

// Height share of `y` within the land's range (0 the low ground, 1 the tops): the same measure the
// terrain's snow and the scenery's snow line use.
struct HeightBand {
    float low = 0.0f;
    float range = 1.0f;
    float share(float y) const { return (y - low) / range; }
};
HeightBand heightBandOf(const Heightfield& terrain);

}  // namespace rl::content
