/*
 * Cuts the height grid into square blocks and stores each one's lowest vertex at construction, so
 * that lookups read one table entry instead of the heights.
 */
#include "app/window/land_blocks.h"

#include <algorithm>

namespace rl::app {

LandBlocks::LandBlocks(const content::Heightfield& land, int side) : cells(side) {
    // Leaves the counts at 0, so empty() is true and lowestAt() gives kNone everywhere.
    if (land.countX < 2 || land.countZ < 2 || land.heights.empty()) return;
    origin = land.origin;
    size = land.cellSize * static_cast<float>(cells);
    const int cellsX = land.countX - 1, cellsZ = land.countZ - 1;
    // Rounded up, so a remainder gets a narrower block: 17 cells in blocks of 8 make (17 + 7) / 8
    // = 3.
    countX = (cellsX + cells - 1) / cells;
    countZ = (cellsZ + cells - 1) / cells;
    // Each block's lowest vertex, its edges included.
    lowest.assign(static_cast<std::size_t>(countX) * static_cast<std::size_t>(countZ), 1e9f);
    for (int bz = 0; bz < countZ; ++bz)
        for (int bx = 0; bx < countX; ++bx) {
            float low = 1e9f;
            for (int iz = bz * cells; iz <= std::min((bz + 1) * cells, cellsZ); ++iz)
                for (int ix = bx * cells; ix <= std::min((bx + 1) * cells, cellsX); ++ix)
                    low = std::min(low, land.at(ix, iz));
            lowest[static_cast<std::size_t>(bz) * static_cast<std::size_t>(countX) +
                   static_cast<std::size_t>(bx)] = low;
        }
}

float LandBlocks::lowestAt(float x, float z) const {
    const float gx = (x - origin.x) / size, gz = (z - origin.y) / size;
    // Tested before the casts, which cut towards zero: -0.5 would otherwise land in block 0.
    if (gx < 0.0f || gz < 0.0f) return kNone;
    const auto bx = static_cast<int>(gx), bz = static_cast<int>(gz);
    if (bx >= countX || bz >= countZ) return kNone;
    return lowestOf(bx, bz);
}

}  // namespace rl::app
