#pragma once
// Rays against the land's real triangles, as the terrain mesh draws them at one detail: what the
// land's horizons claim to hide is checked against them.

#include "app/window/mesh_data.h"

#include <array>
#include <cmath>
#include <vector>

namespace rl::app {

using Triangle = std::array<Vec3, 3>;

// The land's triangles of every chunk at one detail, the skirts left out; or each chunk at its
// own detail (`detailOf` its index), the skirts all hung.
template <typename DetailOf>
std::vector<Triangle> landTriangles(const MeshData& mesh, DetailOf detailOf, bool skirted) {
    std::vector<Triangle> out;
    for (std::size_t p = 0; p < mesh.parts.size(); ++p) {
        const MeshPart& part = mesh.parts[p];
        const std::size_t detail = detailOf(p);
        IndexRange range{part.firstIndex, part.indexCount, part.sideCounts};
        if (detail > 0 && !part.coarser.empty())
            range = part.coarser[std::min(detail, part.coarser.size()) - 1];
        std::uint32_t skirts = 0;
        if (!skirted)
            for (const std::uint32_t n : range.sideCounts) skirts += n;
        for (std::uint32_t i = range.firstIndex; i + 2 < range.firstIndex + range.indexCount - skirts; i += 3)
            out.push_back({mesh.vertices[mesh.indices[i]].position,
                           mesh.vertices[mesh.indices[i + 1]].position,
                           mesh.vertices[mesh.indices[i + 2]].position});
    }
    return out;
}
inline std::vector<Triangle> landTriangles(const MeshData& mesh, std::size_t detail) {
    return landTriangles(
        mesh, [detail](std::size_t) { return detail; }, false);
}

// How far along the ray from `eye` in `direction` it meets `t` (< 0: not at all).
inline float rayMeets(const Triangle& t, const Vec3& eye, const Vec3& direction) {
    const Vec3 e1 = t[1] - t[0], e2 = t[2] - t[0];
    const Vec3 p = glm::cross(direction, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) return -1.0f;
    const Vec3 s = eye - t[0];
    const float u = glm::dot(s, p) / det;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(direction, q) / det;
    const float hit = glm::dot(e2, q) / det;
    if (u < 0.0f || v < 0.0f || u + v > 1.0f || hit <= 0.0f) return -1.0f;
    return hit;
}

// Whether the ray from `eye` along `direction` meets a triangle within `reach` over the ground.
inline bool meetsLand(const std::vector<Triangle>& land, const Vec3& eye, const Vec3& direction,
                      float reach) {
    const Vec2 flat = glm::normalize(Vec2(direction.x, direction.z));
    for (const Triangle& t : land) {
        // Only the triangles near the ray's track over the ground are worth the full test.
        const Vec2 to = Vec2(t[0].x - eye.x, t[0].z - eye.z);
        const float along = glm::dot(to, flat);
        if (along < -30.0f || along > reach + 30.0f || std::abs(to.x * flat.y - to.y * flat.x) > 30.0f)
            continue;
        const float hit = rayMeets(t, eye, direction);
        if (hit < 0.0f) continue;
        const Vec3 point = eye + direction * hit;
        if (glm::length(Vec2(point.x - eye.x, point.z - eye.z)) <= reach) return true;
    }
    return false;
}

// The land's triangles sorted into squares over the ground, for many rays between two points.
class LandGrid {
public:
    LandGrid(std::vector<Triangle> land, float square) : m_square(square) {
        Vec2 lo(1e9f), hi(-1e9f);
        for (const Triangle& t : land)
            for (const Vec3& p : t) {
                lo = glm::min(lo, Vec2(p.x, p.z));
                hi = glm::max(hi, Vec2(p.x, p.z));
            }
        m_origin = lo;
        m_columns = static_cast<int>((hi.x - lo.x) / square) + 1;
        m_rows = static_cast<int>((hi.y - lo.y) / square) + 1;
        m_cells.resize(static_cast<std::size_t>(m_columns * m_rows));
        for (const Triangle& t : land) {
            const Vec2 c = (Vec2(t[0].x, t[0].z) + Vec2(t[1].x, t[1].z) + Vec2(t[2].x, t[2].z)) / 3.0f;
            m_cells[cellOf(c)].push_back(t);
        }
    }

    // Whether the segment from `eye` to `target` meets the land before it gets there.
    bool blocked(const Vec3& eye, const Vec3& target) const {
        const Vec3 direction = target - eye;
        std::vector<char> seen(m_cells.size(), 0);
        const float length = glm::length(Vec2(direction.x, direction.z));
        const int steps = static_cast<int>(length / (m_square * 0.5f)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const Vec3 p = eye + direction * (static_cast<float>(i) / static_cast<float>(steps));
            const int cx = column(p.x), cz = row(p.z);
            for (int z = cz - 1; z <= cz + 1; ++z)
                for (int x = cx - 1; x <= cx + 1; ++x) {
                    if (x < 0 || z < 0 || x >= m_columns || z >= m_rows) continue;
                    const auto k = static_cast<std::size_t>(z * m_columns + x);
                    if (seen[k]) continue;
                    seen[k] = 1;
                    for (const Triangle& t : m_cells[k]) {
                        const float hit = rayMeets(t, eye, direction);
                        if (hit > 0.0f && hit < 0.999f) return true;
                    }
                }
        }
        return false;
    }

private:
    int column(float x) const { return static_cast<int>(std::floor((x - m_origin.x) / m_square)); }
    int row(float z) const { return static_cast<int>(std::floor((z - m_origin.y) / m_square)); }
    std::size_t cellOf(Vec2 p) const {
        const int x = std::clamp(column(p.x), 0, m_columns - 1), z = std::clamp(row(p.y), 0, m_rows - 1);
        return static_cast<std::size_t>(z * m_columns + x);
    }
    float m_square;
    Vec2 m_origin{0.0f};
    int m_columns = 0, m_rows = 0;
    std::vector<std::vector<Triangle>> m_cells;
};

}  // namespace rl::app
