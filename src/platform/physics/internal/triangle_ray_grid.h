#pragma once
// Private to the physics layer (includes Bullet): which triangles of a mesh a short ray can meet,
// from a grid over the mesh's x-z plane. A road laid at an angle gives Bullet's tree boxes that
// overlap so much that a wheel's one-metre ray walked some seventy nodes and tested eight
// triangles; through the grid it looks at one cell.

#include "platform/physics/shape.h"

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btVector3.h>

namespace rl::physics::internal {

class TriangleRayGrid {
public:
    // Cells about the size of the mesh's average triangle.
    explicit TriangleRayGrid(const TriangleMeshData& mesh);

    // Hands `callback` every triangle whose bounds meet the segment's (in the mesh's own frame),
    // once each, in index order, as Bullet's tree would hand them (part 0, the triangle's index).
    // Every triangle the segment crosses is among them.
    void raycast(btTriangleCallback& callback, const btVector3& from, const btVector3& to) const;

    std::size_t cellCount() const { return m_cellStart.empty() ? 0 : m_cellStart.size() - 1; }

private:
    struct Triangle {
        btVector3 corners[3];
        btVector3 low, high;  // bounds, widened by a hair so that rounding never leaves a hit out
    };
    bool cellRange(float low, float high, float origin, int count, int& first, int& last) const;

    std::vector<Triangle> m_triangles;
    float m_originX = 0.0f, m_originZ = 0.0f;
    float m_cellSize = 1.0f;  // metres
    int m_columns = 0, m_rows = 0;
    std::vector<std::uint32_t> m_cellStart;  // per cell, into m_cellTriangles; one more at the end
    std::vector<std::uint32_t> m_cellTriangles;
    mutable std::vector<std::uint32_t> m_candidates;  // scratch for a ray over several cells
};

}  // namespace rl::physics::internal
