/*
 * Builds shape descriptions through factories that check their input first and throw
 * std::invalid_argument, so a shape that comes back has finite, usable measures. Box, sphere and
 * capsule keep their few numbers in the Shape itself. Heightfield and triangle mesh move their
 * arrays into a shared block that the Shape then holds as const, which lets copies share it
 * without one changing it under another.
 */
#include "platform/physics/shape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace rl::physics {
namespace {

// The finite test also turns away infinity, which would pass the comparison alone; NaN fails both.
bool positiveFinite(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

Shape Shape::box(glm::vec3 halfExtents) {
    if (!positiveFinite(halfExtents.x) || !positiveFinite(halfExtents.y) || !positiveFinite(halfExtents.z))
        throw std::invalid_argument("physics: a box needs positive half extents");
    Shape s;
    s.m_type = ShapeType::Box;
    s.m_halfExtents = halfExtents;
    return s;
}

Shape Shape::sphere(float radius) {
    if (!positiveFinite(radius)) throw std::invalid_argument("physics: a sphere needs a positive radius");
    Shape s;
    s.m_type = ShapeType::Sphere;
    s.m_radius = radius;
    return s;
}

Shape Shape::capsule(float radius, float height) {
    // With radius 0.5 a height of 1.0 is accepted, leaving no straight part between the two caps,
    // while 0.9 throws.
    if (!positiveFinite(radius) || !std::isfinite(height) || height < 2.0f * radius)
        throw std::invalid_argument(
            "physics: a capsule needs a positive radius and a height of at least 2 radii");
    Shape s;
    s.m_type = ShapeType::Capsule;
    s.m_radius = radius;
    s.m_height = height;
    return s;
}

Shape Shape::heightfield(std::vector<float> heights, int sizeX, int sizeZ, float cellSize) {
    if (sizeX < 2 || sizeZ < 2)
        throw std::invalid_argument("physics: a heightfield needs at least 2x2 samples");
    if (!positiveFinite(cellSize))
        throw std::invalid_argument("physics: a heightfield needs a positive cell size");
    // Each side is widened before the multiplication, since the product of two large int sizes
    // could overflow int.
    const auto expected = static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeZ);
    if (heights.size() != expected)
        throw std::invalid_argument("physics: a " + std::to_string(sizeX) + "x" + std::to_string(sizeZ) +
                                    " heightfield needs " + std::to_string(expected) + " heights, got " +
                                    std::to_string(heights.size()));
    if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); }))
        throw std::invalid_argument("physics: a heightfield height is not a finite number");
    auto data = std::make_shared<HeightfieldData>();
    // The checks above guarantee at least four heights, so both iterators can be dereferenced; {0,
    // 3, -1, 2} gives a range of -1 to 3.
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    data->minHeight = *lo;
    data->maxHeight = *hi;
    data->heights = std::move(heights);
    data->sizeX = sizeX;
    data->sizeZ = sizeZ;
    data->cellSize = cellSize;
    Shape s;
    s.m_type = ShapeType::Heightfield;
    s.m_heightfield = std::move(data);
    return s;
}

Shape Shape::triangleMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
    if (indices.empty() || indices.size() % 3 != 0)
        throw std::invalid_argument("physics: a triangle mesh needs a non-empty index list in threes");
    // The physics library reads indices as signed ints.
    if (vertices.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::invalid_argument("physics: a triangle mesh has too many vertices");
    for (uint32_t index : indices) {
        // With 4 vertices index 3 passes and 4 throws. An empty vertex list needs no test of its
        // own, because the index list is not empty and its first index already fails here.
        if (index >= vertices.size())
            throw std::invalid_argument("physics: triangle mesh index " + std::to_string(index) +
                                        " is out of range (" + std::to_string(vertices.size()) +
                                        " vertices)");
    }
    for (const glm::vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            throw std::invalid_argument("physics: a triangle mesh vertex is not a finite point");
    }
    auto data = std::make_shared<TriangleMeshData>();
    data->vertices = std::move(vertices);
    data->indices = std::move(indices);
    Shape s;
    s.m_type = ShapeType::TriangleMesh;
    s.m_mesh = std::move(data);
    return s;
}

// Lists the convex types by name, so a new ShapeType counts as not convex until it is added here.
bool Shape::isConvex() const {
    return m_type == ShapeType::Box || m_type == ShapeType::Sphere || m_type == ShapeType::Capsule;
}

}  // namespace rl::physics
