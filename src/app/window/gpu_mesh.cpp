#include "app/window/gpu_mesh.h"

#include "app/window/chunk_skirts.h"

#include <algorithm>
#include <cstddef>

namespace rl::app {
namespace {
// GL ties the attribute to whichever GL_ARRAY_BUFFER is bound at this call, so the vertex buffer
// must be bound by then.
void attribute(GLuint index, GLint size, std::size_t offset) {
    gl::EnableVertexAttribArray(index);
    gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offset));
}
}  // namespace

GpuMesh::GpuMesh(const MeshData& data)
    : m_parts(data.parts),
      m_bounds(data.bounds),
      // Drawn whole: the parts, not their coarser stand-ins after them.
      m_indexCount(data.parts.empty() ? data.indices.size()
                                      : data.parts.back().firstIndex + data.parts.back().indexCount),
      m_unlit(data.unlit),
      m_background(data.background),
      m_surface(data.surface),
      m_partColumns(data.partColumns),
      m_vertexCount(data.vertices.size()) {
    gl::GenVertexArrays(1, &m_vao);
    // Bound first: the vertex array records the element buffer and the attribute pointers set
    // while it is bound.
    gl::BindVertexArray(m_vao);
    gl::GenBuffers(1, &m_vertices);
    gl::BindBuffer(GL_ARRAY_BUFFER, m_vertices);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl::GenBuffers(1, &m_indices);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                   GL_STATIC_DRAW);
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
    attribute(3, 3, offsetof(MeshVertex, tint));
    attribute(4, 1, offsetof(MeshVertex, slot));
    gl::BindVertexArray(0);
}

// Writes within the storage made at construction; GL would reject a longer write whole, hence the
// cap. A shorter vector leaves the vertices after it as they were. The indices stay, so the
// vertices must keep their order.
void GpuMesh::updateVertices(const std::vector<MeshVertex>& vertices) const {
    gl::BindBuffer(GL_ARRAY_BUFFER, m_vertices);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0,
                      static_cast<GLsizeiptr>(std::min(vertices.size(), m_vertexCount) * sizeof(MeshVertex)),
                      vertices.data());
}

GpuMesh::~GpuMesh() {
    gl::DeleteBuffers(1, &m_indices);
    gl::DeleteBuffers(1, &m_vertices);
    gl::DeleteVertexArrays(1, &m_vao);
}

namespace {
IndexRange rangeOf(const MeshPart& p, std::size_t detail) {
    if (detail == 0 || p.coarser.empty()) return IndexRange{p.firstIndex, p.indexCount, p.sideCounts};
    return p.coarser[std::min(detail, p.coarser.size()) - 1];
}

}  // namespace

void GpuMesh::drawPart(std::size_t index, std::size_t detail, std::uint8_t sides) const {
    const DrawnRuns drawn = drawnRuns(rangeOf(m_parts[index], detail), sides);
    for (std::size_t i = 0; i < drawn.count; ++i) {
        const IndexRange& r = drawn.runs[i];
        // With an element buffer bound, GL takes the pointer as a byte offset: firstIndex 300
        // starts at byte 1200.
        gl::DrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(r.firstIndex) * sizeof(std::uint32_t)));
    }
}

std::size_t GpuMesh::partTriangles(std::size_t index, std::size_t detail, std::uint8_t sides) const {
    return drawnRuns(rangeOf(m_parts[index], detail), sides).indices() / 3;
}

void GpuMesh::drawAll() const {
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indexCount), GL_UNSIGNED_INT, nullptr);
}

}  // namespace rl::app

namespace rl::app {

// A divisor of 1 moves an attribute on once per copy instead of once per vertex. Attribute 5 reads
// four floats from offset 0, so `scale` must directly follow `position` in InstanceData. The
// vertex array remembers the buffer's name, so refilling that buffer later needs no new call.
void GpuMesh::attachInstances(GLuint buffer) const {
    gl::BindVertexArray(m_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl::EnableVertexAttribArray(5);
    gl::VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), nullptr);
    gl::VertexAttribDivisor(5, 1);
    gl::EnableVertexAttribArray(6);
    gl::VertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<const void*>(offsetof(InstanceData, yaw)));
    gl::VertexAttribDivisor(6, 1);
    gl::BindVertexArray(0);
}

void GpuMesh::drawInstanced(std::size_t copies) const {
    gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(m_indexCount), GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(copies));
}

}  // namespace rl::app
