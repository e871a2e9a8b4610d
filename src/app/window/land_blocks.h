#pragma once
// The land's grid in blocks of the coarsest detail's cells, each block's lowest height. The
// terrain mesh's triangles of every detail lie each within one block, so no detail of the land is
// lower anywhere over a block than its lowest vertex (where the full detail leaves out the land
// under the road, the road stands above it).

#include "app/window/mesh_data.h"
#include "app/window/track_meshes.h"
#include "content/track/heightfield.h"

#include <vector>

namespace rl::app {

struct LandBlocks {
    explicit LandBlocks(const content::Heightfield& land);
    static constexpr int kCells = kTerrainCoarsestStep;
    static_assert(kTerrainChunkCells % kCells == 0);
    static constexpr float kNone = -1e6f;

    // The lowest height of the block over (x, z) (world), kNone off the land.
    float lowestAt(float x, float z) const;
    bool empty() const { return lowest.empty(); }
    float lowestOf(int bx, int bz) const {
        return lowest[static_cast<std::size_t>(bz) * static_cast<std::size_t>(countX) +
                      static_cast<std::size_t>(bx)];
    }

    Vec2 origin{0.0f};  // world (x, z) of block (0, 0)'s near corner
    float size = 1.0f;  // metres a side
    int countX = 0, countZ = 0;
    std::vector<float> lowest;  // row by row
};

}  // namespace rl::app
