#pragma once
// A generated mesh on the GPU: one vertex array with its buffers, drawn whole or part by part.

#include "app/window/gl_api.h"
#include "app/window/mesh_data.h"

#include <vector>

namespace rl::app {

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void bind() const { gl::BindVertexArray(m_vao); }
    // Draws part `index` (bind first), or one of its coarser stand-ins (`detail` 1, 2 ...: as far as
    // the part has them), with the skirts of the chunk sides in `sides` (bits by ChunkSide).
    void drawPart(std::size_t index, std::size_t detail = 0, std::uint8_t sides = kAllSides) const;
    // Triangles that drawPart(index, detail, sides) draws.
    std::size_t partTriangles(std::size_t index, std::size_t detail = 0,
                              std::uint8_t sides = kAllSides) const;
    void drawAll() const;
    // Replaces the vertices (as many as the mesh was made with; more are not drawn).
    void updateVertices(const std::vector<MeshVertex>& vertices) const;
    // Feeds attributes 5 (place and scale) and 6 (turn and shade) from `buffer`, one pair per
    // copy (InstanceData), for drawInstanced.
    void attachInstances(GLuint buffer) const;
    void drawInstanced(std::size_t copies) const;

    const std::vector<MeshPart>& parts() const { return m_parts; }
    const Bounds& bounds() const { return m_bounds; }
    bool unlit() const { return m_unlit; }
    bool background() const { return m_background; }
    Surface surface() const { return m_surface; }
    int partColumns() const { return m_partColumns; }
    std::size_t triangleCount() const { return m_indexCount / 3; }

private:
    GLuint m_vao = 0, m_vertices = 0, m_indices = 0;
    std::vector<MeshPart> m_parts;
    Bounds m_bounds;
    std::size_t m_indexCount = 0;
    bool m_unlit = false;
    bool m_background = false;
    Surface m_surface = Surface::Plain;
    int m_partColumns = 0;
    std::size_t m_vertexCount = 0;
};

// One copy of an instanced mesh.
struct InstanceData {
    Vec3 position{0.0f};
    float scale = 1.0f;
    float yaw = 0.0f;
    float shade = 1.0f;
};

}  // namespace rl::app
