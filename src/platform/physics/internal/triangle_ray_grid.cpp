/*
 * Finds the mesh triangles a ray might hit by bucketing them into square cells over the x-z plane.
 * The constructor copies each triangle with its widened bounds, sizes the cells and writes one
 * packed index list per cell; after that the grid is fixed. raycast turns the segment's bounding
 * box into a cell range with cellRange, the same function that placed the triangles, and passes on
 * those whose boxes meet it. The exact hit test is left to the callback. Rays over several cells
 * share m_candidates, so one grid must not serve two threads at once.
 */
#include "platform/physics/internal/triangle_ray_grid.h"

#include <algorithm>
#include <cmath>

namespace rl::physics::internal {
namespace {

constexpr float kHair = 1e-3f;  // metres added to every triangle's bounds
constexpr int kMaxCellsPerSide = 1024;

// Cells are stored row by row; cellRange keeps x and z inside the grid.
std::size_t cellIndex(int x, int z, int columns) {
    return static_cast<std::size_t>(z) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x);
}

}  // namespace

TriangleRayGrid::TriangleRayGrid(const TriangleMeshData& mesh) {
    const std::size_t count = mesh.indices.size() / 3;
    m_triangles.reserve(count);
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    double extent = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        Triangle t;
        for (int k = 0; k < 3; ++k) {
            // Every index must be below mesh.vertices.size(), as it is used without a check.
            const glm::vec3& v = mesh.vertices[mesh.indices[3 * i + static_cast<std::size_t>(k)]];
            t.corners[k] = btVector3(v.x, v.y, v.z);
        }
        t.low = t.corners[0];
        t.high = t.corners[0];
        for (int k = 1; k < 3; ++k) {
            t.low.setMin(t.corners[k]);
            t.high.setMax(t.corners[k]);
        }
        t.low -= btVector3(kHair, kHair, kHair);
        t.high += btVector3(kHair, kHair, kHair);
        low.setMin(t.low);
        high.setMax(t.high);
        extent += std::max(t.high.x() - t.low.x(), t.high.z() - t.low.z());
        m_triangles.push_back(t);
    }
    // An empty mesh leaves m_cellStart empty, which makes cellCount() zero, and avoids dividing by
    // a zero count below.
    if (m_triangles.empty()) return;

    const float width = high.x() - low.x();
    const float depth = high.z() - low.z();
    // The mean of each triangle's longer horizontal side, but at least 0.5.
    m_cellSize = std::max(static_cast<float>(extent / static_cast<double>(count)), 0.5f);
    // Large meshes get coarser cells to limit memory: a width of 4096 forces cells of at least 4,
    // giving 1024 columns even if the average triangle is smaller.
    m_cellSize = std::max({m_cellSize, width / kMaxCellsPerSide, depth / kMaxCellsPerSide});
    m_originX = low.x();
    m_originZ = low.z();
    m_columns = std::max(1, static_cast<int>(std::ceil(width / m_cellSize)));
    m_rows = std::max(1, static_cast<int>(std::ceil(depth / m_cellSize)));

    // Two passes: count per cell, then fill (a compact list per cell).
    const std::size_t cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    m_cellStart.assign(cells + 1, 0);
    // Both passes walk the cells through this one lambda, so the counts match what is filled in. A
    // triangle is listed in every cell its box overlaps, even where the triangle itself misses the
    // cell.
    auto forEachCell = [&](const Triangle& t, auto&& visit) {
        int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        cellRange(t.low.x(), t.high.x(), m_originX, m_columns, x0, x1);
        cellRange(t.low.z(), t.high.z(), m_originZ, m_rows, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) visit(cellIndex(x, z, m_columns));
    };
    // Counting one slot ahead lets the running sum turn counts into start offsets: counts 2, 0, 3
    // are stored as 0, 2, 0, 3 and become 0, 2, 2, 5. Cell c then owns the entries from
    // m_cellStart[c] up to m_cellStart[c + 1].
    for (const Triangle& t : m_triangles) forEachCell(t, [&](std::size_t c) { ++m_cellStart[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) m_cellStart[c + 1] += m_cellStart[c];
    m_cellTriangles.resize(m_cellStart[cells]);
    // A separate write cursor per cell, so that m_cellStart keeps the start offsets.
    std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    // Going up in i leaves each cell's list sorted, which the single-cell branch of raycast relies
    // on.
    for (std::uint32_t i = 0; i < m_triangles.size(); ++i)
        forEachCell(m_triangles[i], [&](std::size_t c) { m_cellTriangles[fill[c]++] = i; });
}

// The cells [first, last] along one axis that [low, high] covers; false when it misses them all.
bool TriangleRayGrid::cellRange(float low, float high, float origin, int count, int& first, int& last) const {
    // With origin 0, cell size 2 and 10 cells, the interval 3 to 7 gives cells 1 to 3, and -5 to 1
    // is clipped to cell 0 alone.
    const float a = std::floor((low - origin) / m_cellSize);
    const float b = std::floor((high - origin) / m_cellSize);
    if (!(b >= 0.0f) || !(a < static_cast<float>(count))) return false;  // also NaN
    // Clamped while still a float, because converting a float too large for an int is undefined.
    first = std::max(0, static_cast<int>(std::max(a, 0.0f)));
    last = std::min(count - 1, static_cast<int>(std::min(b, static_cast<float>(count - 1))));
    return true;
}

void TriangleRayGrid::raycast(btTriangleCallback& callback, const btVector3& from,
                              const btVector3& to) const {
    if (m_triangles.empty()) return;
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (!cellRange(low.x(), high.x(), m_originX, m_columns, x0, x1) ||
        !cellRange(low.z(), high.z(), m_originZ, m_rows, z0, z1))
        return;
    // Edges that just touch count as meeting. This is also where height is first considered, since
    // the grid ignores y.
    auto meets = [&](const Triangle& t) {
        return t.low.x() <= high.x() && t.high.x() >= low.x() && t.low.y() <= high.y() &&
               t.high.y() >= low.y() && t.low.z() <= high.z() && t.high.z() >= low.z();
    };
    auto hand = [&](std::uint32_t i) {
        const Triangle& t = m_triangles[i];
        if (!meets(t)) return;
        btVector3 corners[3] = {t.corners[0], t.corners[1], t.corners[2]};  // the callback may write
        callback.processTriangle(corners, 0, static_cast<int>(i));
    };
    if (x0 == x1 && z0 == z1) {
        // The usual case, a near-vertical ray: one cell, its list already in index order.
        const std::size_t c = cellIndex(x0, z0, m_columns);
        for (std::uint32_t k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) hand(m_cellTriangles[k]);
        return;
    }
    m_candidates.clear();
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t c = cellIndex(x, z, m_columns);
            m_candidates.insert(m_candidates.end(), m_cellTriangles.data() + m_cellStart[c],
                                m_cellTriangles.data() + m_cellStart[c + 1]);
        }
    }
    // A triangle spanning several cells is gathered once per cell. Lists 1, 4 and 2, 4 sort to 1,
    // 2, 4, 4 and reduce to 1, 2, 4.
    std::sort(m_candidates.begin(), m_candidates.end());
    m_candidates.erase(std::unique(m_candidates.begin(), m_candidates.end()), m_candidates.end());
    for (std::uint32_t i : m_candidates) hand(i);
}

}  // namespace rl::physics::internal
