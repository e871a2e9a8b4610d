#pragma once
// The land's grid in square blocks of cells, each block's lowest height. The terrain mesh's
// triangles at a detail drawing every `step` cells lie each within one block of `step` cells (or
// of a multiple of it), so no such detail of the land is lower anywhere over a block than its
// lowest vertex (where the full detail leaves out the land under the road, the road stands above
// it). Blocks of the coarsest detail's cells hold for every detail.

#include "app/window/mesh_data.h"
#include "app/window/track_meshes.h"
#include "content/track/heightfield.h"

#include <vector>

namespace rl::app {

struct LandBlocks {
    explicit LandBlocks(const content::Heightfield& land, int cells = kTerrainCoarsestStep);
    static constexpr float kNone = -1e6f;

    // The lowest height of the block over (x, z) (world), kNone off the land.
    float lowestAt(float x, float z) const;
    bool empty() const { return lowest.empty(); }
    float lowestOf(int bx, int bz) const {
        return lowest[static_cast<std::size_t>(bz) * static_cast<std::size_t>(countX) +
                      static_cast<std::size_t>(bx)];
    }

    int cells = kTerrainCoarsestStep;  // a side
    Vec2 origin{0.0f};                 // world (x, z) of block (0, 0)'s near corner
    float size = 1.0f;                 // metres a side
    int countX = 0, countZ = 0;
    std::vector<float> lowest;  // row by row
};

}  // namespace rl::app
