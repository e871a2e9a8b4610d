#pragma once
// The form of a collider, described without any physics-library type. Large data (heights,
// triangles) is shared, not copied, when a Shape is copied, and stays alive as long as a body uses it.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace rl::physics {

enum class ShapeType { Box, Sphere, Capsule, Heightfield, TriangleMesh };

// Heights of a regular grid: heights[z * sizeX + x], sample (x, z) at (x * cellSize, height, z * cellSize)
// in the body's frame, so the body's pose is the corner of sample (0, 0).
struct HeightfieldData {
    std::vector<float> heights;  // metres, sizeX * sizeZ values
    int sizeX = 0;               // samples along x, at least 2 (typically 256)
    int sizeZ = 0;               // samples along z, at least 2
    float cellSize = 1.0f;       // metres between neighbouring samples
    float minHeight = 0.0f;      // lowest of heights, metres
    float maxHeight = 0.0f;      // highest of heights, metres
};

// An indexed triangle list in the body's frame (the road).
struct TriangleMeshData {
    std::vector<glm::vec3> vertices;  // metres
    std::vector<uint32_t> indices;    // three per triangle, each below vertices.size()
};

class Shape {
public:
    // Half extents in metres along the body's x, y and z, e.g. {1, 0.5, 2}.
    static Shape box(glm::vec3 halfExtents);
    // Radius in metres, e.g. 0.5.
    static Shape sphere(float radius);
    // Along the body's y axis; height is tip to tip (at least 2 * radius), metres.
    static Shape capsule(float radius, float height);
    // Static terrain; see HeightfieldData for the layout. Throws std::invalid_argument on bad sizes.
    static Shape heightfield(std::vector<float> heights, int sizeX, int sizeZ, float cellSize);
    // Static mesh. Throws std::invalid_argument on an empty mesh or an index out of range.
    static Shape triangleMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);

    ShapeType type() const { return m_type; }
    glm::vec3 halfExtents() const { return m_halfExtents; }                     // box only, metres
    float radius() const { return m_radius; }                                   // sphere and capsule, metres
    float height() const { return m_height; }                                   // capsule, tip to tip, metres
    const HeightfieldData* heightfield() const { return m_heightfield.get(); }  // null unless Heightfield
    const TriangleMeshData* triangleMesh() const { return m_mesh.get(); }       // null unless TriangleMesh

    // True for box, sphere and capsule: the shapes a moving body or a trigger may have.
    bool isConvex() const;

private:
    ShapeType m_type = ShapeType::Box;
    glm::vec3 m_halfExtents{0.5f};
    float m_radius = 0.0f;
    float m_height = 0.0f;
    std::shared_ptr<const HeightfieldData> m_heightfield;
    std::shared_ptr<const TriangleMeshData> m_mesh;
};

}  // namespace rl::physics
