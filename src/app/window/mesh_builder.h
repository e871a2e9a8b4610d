#pragma once
// Builds meshes out of simple solids (boxes, cylinders, extruded outlines, domes), each placed by
// a transform and painted with a material slot and a tint. Flat-shaded unless said otherwise.

#include "app/window/mesh_data.h"

#include <vector>

namespace rl::app {

// How a solid is painted.
struct Paint {
    int slot = 0;     // material index: 0 main, 1 glass, 2 dark trim, 3 metal by default
    Vec3 tint{1.0f};  // multiplies the material colour
};

class MeshBuilder {
public:
    // Everything added from now on goes through `transform` (object frame), until changed.
    void setTransform(const glm::mat4& transform);
    void resetTransform() { setTransform(glm::mat4(1.0f)); }

    // An axis-aligned box (before the transform) around `centre` with half sizes `half`.
    void box(const Vec3& centre, const Vec3& half, const Paint& paint);
    // A cylinder along the local x axis: radius, half its length, `sides` facets, capped.
    void cylinderX(const Vec3& centre, float radius, float halfLength, int sides, const Paint& paint,
                   const Paint& caps);
    // An outline in the x-y plane (counter-clockwise, convex or star-shaped around its first
    // point's centroid) extruded along z by `halfDepth` each way.
    void extrude(const std::vector<Vec2>& outline, float halfDepth, const Paint& paint);
    // A box stretched between two points, `halfWidth` thick: a bar, a post, a tube.
    void bar(const Vec3& from, const Vec3& to, float halfWidth, const Paint& paint);
    // A hemisphere of `radius` over the x-z plane with smooth normals pointing inwards (seen from
    // inside); tint goes from `horizon` to `zenith`.
    void dome(float radius, int rings, int segments, const Vec3& horizon, const Vec3& zenith,
              const Paint& paint);

    // Raw access for generators that make their own grids (terrain, road).
    std::uint32_t addVertex(const MeshVertex& v);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Closes the current part (its indices since the last one, of which the last come from the
    // skirts of its sides, `sides`) and starts another.
    void endPart(const SideCounts& sides = {});
    // Adds a coarser stand-in to part `part`, drawn instead of it from afar; its triangles go after
    // every part's own.
    void addCoarser(std::size_t part, const std::vector<std::uint32_t>& indices,
                    const SideCounts& sides = {});

    std::size_t vertexCount() const { return m_mesh.vertices.size(); }
    const MeshVertex& vertex(std::uint32_t index) const { return m_mesh.vertices[index]; }
    // The mesh; the indices not yet in a part become the last part.
    MeshData finish();

private:
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Paint& paint);
    MeshVertex vertex(const Vec3& p, const Vec3& n, Vec2 uv, const Paint& paint) const;

    MeshData m_mesh;
    struct Coarser {
        std::size_t part = 0;
        std::vector<std::uint32_t> indices;
        SideCounts sides{};
    };
    std::vector<Coarser> m_coarser;
    glm::mat4 m_transform{1.0f};
    glm::mat3 m_normalMatrix{1.0f};
    std::uint32_t m_partStart = 0;
};

}  // namespace rl::app
