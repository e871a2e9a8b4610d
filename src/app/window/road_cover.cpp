/*
 * Finds the land cells hidden by the road in two passes. The first walks the road stretch by
 * stretch and marks the grid points that lie inside its narrowed surface and no higher than it;
 * the second flags a cell when all four of its corner points are marked. Working on points first
 * lets neighbouring cells share results, and lets a cell be covered by several stretches together.
 */
#include "app/window/road_cover.h"

#include <algorithm>
#include <cmath>

namespace rl::app {

namespace {

// Where `p` falls in the triangle (a, b, c) seen from above: its barycentric weights, or none.
bool weightsIn(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec3& w) {
    // Twice the signed area of the triangle. Dividing by it makes the weights independent of
    // winding, so left and right bends need no separate handling; a triangle with almost no area
    // seen from above is refused before the division.
    const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::abs(det) < 1e-9f) return false;
    w.x = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / det;
    w.y = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / det;
    w.z = 1.0f - w.x - w.y;
    // Points exactly on an edge count as inside, so none is lost on the seam between two
    // triangles.
    return w.x >= 0.0f && w.y >= 0.0f && w.z >= 0.0f;
}

}  // namespace

std::vector<std::uint8_t> cellsUnderRoad(const content::Heightfield& land, const content::RoadMesh& road,
                                         float margin) {
    // A grid without a whole cell gives an empty vector rather than zeros, so check the size
    // before indexing the result.
    if (land.countX < 2 || land.countZ < 2 || land.cellSize <= 0.0f) return {};
    const int cellsX = land.countX - 1, cellsZ = land.countZ - 1;
    const auto vertexIndex = [&](int ix, int iz) {
        return static_cast<std::size_t>(iz) * static_cast<std::size_t>(land.countX) +
               static_cast<std::size_t>(ix);
    };
    // First the grid points under the road: each stretch between two samples, narrowed by the
    // margin on both sides, split in two triangles.
    std::vector<std::uint8_t> covered(
        static_cast<std::size_t>(land.countX) * static_cast<std::size_t>(land.countZ), 0);
    const std::size_t samples = road.vertices.size() / 2;
    // Vertices come in left, right pairs. Writing s + 1 < samples instead of subtracting from the
    // unsigned count keeps a road with no samples from wrapping round.
    for (std::size_t s = 0; s + 1 < samples; ++s) {
        glm::vec3 corner[4];  // left and right of this sample, then of the next
        bool narrow = false;
        for (std::size_t k = 0; k < 2; ++k) {
            const glm::vec3 left = road.vertices[2 * (s + k)], right = road.vertices[2 * (s + k) + 1];
            const float width = glm::length(right - left);
            // At this width the inset edges would meet or cross, so the whole stretch is skipped
            // if either end is too narrow. With a margin of 0.5, an end 8 m wide keeps 7 m.
            narrow = narrow || width <= 2.0f * margin;
            const glm::vec3 in = width > 0.0f ? (right - left) * (margin / width) : glm::vec3(0.0f);
            corner[2 * k] = left + in;
            corner[2 * k + 1] = right - in;
        }
        if (narrow) continue;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& c : corner) {
            lo = glm::min(lo, glm::vec2(c.x, c.z));
            hi = glm::max(hi, glm::vec2(c.x, c.z));
        }
        // Rounding up at the low side and down at the high side visits only grid points within the
        // bounds: with origin 0 and cells of 2 m, a span from 3.1 to 7.9 gives indices 2 to 3. A
        // stretch off the grid leaves an empty range.
        const int x0 = std::max(0, static_cast<int>(std::ceil((lo.x - land.origin.x) / land.cellSize)));
        const int x1 = std::min(cellsX, static_cast<int>(std::floor((hi.x - land.origin.x) / land.cellSize)));
        const int z0 = std::max(0, static_cast<int>(std::ceil((lo.y - land.origin.y) / land.cellSize)));
        const int z1 = std::min(cellsZ, static_cast<int>(std::floor((hi.y - land.origin.y) / land.cellSize)));
        const glm::vec3* triangles[2][3] = {{&corner[0], &corner[1], &corner[3]},
                                            {&corner[0], &corner[3], &corner[2]}};
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) {
                const glm::vec2 p(land.origin.x + static_cast<float>(ix) * land.cellSize,
                                  land.origin.y + static_cast<float>(iz) * land.cellSize);
                for (const auto& t : triangles) {
                    glm::vec3 w;
                    if (!weightsIn(p, {t[0]->x, t[0]->z}, {t[1]->x, t[1]->z}, {t[2]->x, t[2]->z}, w))
                        continue;
                    const float roadY = w.x * t[0]->y + w.y * t[1]->y + w.z * t[2]->y;
                    // Marks are only ever set, so a point where the land pokes through one stretch
                    // can still be covered by another that passes above it.
                    if (land.at(ix, iz) <= roadY) covered[vertexIndex(ix, iz)] = 1;
                    break;
                }
            }
    }
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ), 0);
    for (int iz = 0; iz < cellsZ; ++iz)
        for (int ix = 0; ix < cellsX; ++ix)
            cells[static_cast<std::size_t>(iz) * static_cast<std::size_t>(cellsX) +
                  static_cast<std::size_t>(ix)] =
                covered[vertexIndex(ix, iz)] && covered[vertexIndex(ix + 1, iz)] &&
                covered[vertexIndex(ix, iz + 1)] && covered[vertexIndex(ix + 1, iz + 1)];
    return cells;
}

}  // namespace rl::app
