/*
 * Reads terrain heights from the row-by-row grid. Lookups go through at(), which clamps its
 * indices, so heightAt can blend four corners without checking bounds itself, even where the grid
 * is one vertex wide.
 */
#include "content/track/heightfield.h"

#include <algorithm>
#include <cmath>

namespace rl::content {

float Heightfield::at(int ix, int iz) const {
    if (heights.empty()) return 0.0f;
    ix = std::clamp(ix, 0, countX - 1);
    iz = std::clamp(iz, 0, countZ - 1);
    return heights[static_cast<std::size_t>(iz) * static_cast<std::size_t>(countX) +
                   static_cast<std::size_t>(ix)];
}

float Heightfield::heightAt(float x, float z) const {
    if (heights.empty() || cellSize <= 0.0f) return 0.0f;
    const float gx = std::clamp((x - origin.x) / cellSize, 0.0f, static_cast<float>(countX - 1));
    const float gz = std::clamp((z - origin.y) / cellSize, 0.0f, static_cast<float>(countZ - 1));
    // The cell's lower corner stops at countX - 2, so a point on the far edge is the end of the
    // last cell, not the start of a missing one: with 5 vertices, gx = 4 gives ix = 3 and tx = 1.
    const int ix = std::min(static_cast<int>(gx), countX - 2 < 0 ? 0 : countX - 2);
    const int iz = std::min(static_cast<int>(gz), countZ - 2 < 0 ? 0 : countZ - 2);
    const float tx = gx - static_cast<float>(ix);
    const float tz = gz - static_cast<float>(iz);
    const float a = at(ix, iz);
    const float b = at(ix + 1, iz);
    const float c = at(ix, iz + 1);
    const float d = at(ix + 1, iz + 1);
    const float ab = a + (b - a) * tx;
    const float cd = c + (d - c) * tx;
    return ab + (cd - ab) * tz;
}

float Heightfield::insideMargin(float x, float z) const {
    const float dx = std::min(x - origin.x, origin.x + sizeX() - x);
    const float dz = std::min(z - origin.y, origin.y + sizeZ() - z);
    return std::min(dx, dz);
}

}  // namespace rl::content
