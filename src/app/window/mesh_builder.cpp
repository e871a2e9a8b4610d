#include "app/window/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace rl::app {
namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

void Bounds::add(const Vec3& p) {
    // The first point sets both corners; growing from the zero defaults would pull the origin into
    // every box.
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// Half the diagonal: a box of 2 by 2 by 1 has a diagonal of 3 and a radius of 1.5.
float Bounds::radius() const { return empty ? 0.0f : glm::length(max - min) * 0.5f; }

void MeshBuilder::setTransform(const glm::mat4& transform) {
    m_transform = transform;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
    // with x doubled, (1, 1, 0) turns to (0.5, 1, 0) before it is normalised. The transform's 3x3
    // part must therefore be invertible. Vertices already added stay where they are.
    m_normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
}

MeshVertex MeshBuilder::vertex(const Vec3& p, const Vec3& n, Vec2 uv, const Paint& paint) const {
    MeshVertex v;
    v.position = Vec3(m_transform * Vec4(p, 1.0f));
    const Vec3 turned = m_normalMatrix * n;
    // A zero normal cannot be normalised, so it becomes straight up instead of NaN.
    v.normal = glm::length(turned) > 0.0f ? glm::normalize(turned) : Vec3(0, 1, 0);
    v.uv = uv;
    v.tint = paint.tint;
    v.slot = static_cast<float>(paint.slot);
    return v;
}

// Stores the vertex as given: the current transform is not applied here, so callers with their own
// grids pass finished positions. The mesh bounds grow even if no triangle ever uses the vertex.
std::uint32_t MeshBuilder::addVertex(const MeshVertex& v) {
    m_mesh.vertices.push_back(v);
    m_mesh.bounds.add(v.position);
    return static_cast<std::uint32_t>(m_mesh.vertices.size() - 1);
}

// The indices are not checked here, and endPart() looks vertices up through them, so all three
// must already have been added.
void MeshBuilder::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m_mesh.indices.insert(m_mesh.indices.end(), {a, b, c});
}

void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Paint& paint) {
    // a b c d counter-clockwise seen from outside.
    const Vec3 n = glm::cross(b - a, d - a);
    const Vec3 normal = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0, 1, 0);
    // Each face gets four vertices of its own, since sharing them with a neighbour would give both
    // one normal and lose the hard edge.
    const std::uint32_t i = addVertex(vertex(a, normal, {0, 0}, paint));
    addVertex(vertex(b, normal, {1, 0}, paint));
    addVertex(vertex(c, normal, {1, 1}, paint));
    addVertex(vertex(d, normal, {0, 1}, paint));
    addTriangle(i, i + 1, i + 2);
    addTriangle(i, i + 2, i + 3);
}

void MeshBuilder::box(const Vec3& c, const Vec3& h, const Paint& paint) {
    // Corners 0 to 3 go round the -z face and 4 to 7 lie opposite them at +z; the quads below rely
    // on this numbering to face outwards.
    const Vec3 p[8] = {
        c + Vec3(-h.x, -h.y, -h.z), c + Vec3(h.x, -h.y, -h.z), c + Vec3(h.x, h.y, -h.z),
        c + Vec3(-h.x, h.y, -h.z),  c + Vec3(-h.x, -h.y, h.z), c + Vec3(h.x, -h.y, h.z),
        c + Vec3(h.x, h.y, h.z),    c + Vec3(-h.x, h.y, h.z),
    };
    quad(p[4], p[5], p[6], p[7], paint);  // +z
    quad(p[1], p[0], p[3], p[2], paint);  // -z
    quad(p[5], p[1], p[2], p[6], paint);  // +x
    quad(p[0], p[4], p[7], p[3], paint);  // -x
    quad(p[7], p[6], p[2], p[3], paint);  // +y
    quad(p[0], p[1], p[5], p[4], paint);  // -y
}

void MeshBuilder::cylinderX(const Vec3& centre, float radius, float halfLength, int sides, const Paint& paint,
                            const Paint& caps) {
    sides = std::max(sides, 3);
    auto ring = [&](int k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
        return Vec2(std::cos(a), std::sin(a));
    };
    for (int k = 0; k < sides; ++k) {
        const Vec2 r0 = ring(k), r1 = ring(k + 1);
        const Vec3 a = centre + Vec3(-halfLength, r0.x * radius, r0.y * radius);
        const Vec3 b = centre + Vec3(-halfLength, r1.x * radius, r1.y * radius);
        const Vec3 c = centre + Vec3(halfLength, r1.x * radius, r1.y * radius);
        const Vec3 d = centre + Vec3(halfLength, r0.x * radius, r0.y * radius);
        // Smooth sides: the normal of each vertex points out of the axis.
        const Vec3 n0(0.0f, r0.x, r0.y), n1(0.0f, r1.x, r1.y);
        const std::uint32_t i = addVertex(vertex(a, n0, {0, 0}, paint));
        addVertex(vertex(b, n1, {0, 1}, paint));
        addVertex(vertex(c, n1, {1, 1}, paint));
        addVertex(vertex(d, n0, {1, 0}, paint));
        addTriangle(i, i + 1, i + 2);
        addTriangle(i, i + 2, i + 3);
    }
    for (int side = -1; side <= 1; side += 2) {
        const Vec3 normal(static_cast<float>(side), 0.0f, 0.0f);
        const Vec3 hub = centre + Vec3(static_cast<float>(side) * halfLength, 0.0f, 0.0f);
        const std::uint32_t mid = addVertex(vertex(hub, normal, {0.5f, 0.5f}, caps));
        // Runs one step past the last side, so the first rim point is repeated and the fan closes.
        for (int k = 0; k <= sides; ++k) {
            const Vec2 r = ring(k);
            const std::uint32_t v = addVertex(vertex(hub + Vec3(0.0f, r.x * radius, r.y * radius), normal,
                                                     {0.5f + 0.5f * r.x, 0.5f + 0.5f * r.y}, caps));
            // The first rim vertex has no predecessor on the rim; v - 1 would be the hub.
            if (k == 0) continue;
            if (side > 0)
                addTriangle(mid, v - 1, v);
            else
                addTriangle(mid, v, v - 1);
        }
    }
}

void MeshBuilder::extrude(const std::vector<Vec2>& outline, float halfDepth, const Paint& paint) {
    if (outline.size() < 3) return;
    // The plain average of the points is the hub of both end fans, so every outline edge must be
    // visible from it or the triangles overlap.
    Vec2 centroid(0.0f);
    for (const Vec2& p : outline) centroid += p;
    centroid /= static_cast<float>(outline.size());
    const std::size_t n = outline.size();
    for (int side = -1; side <= 1; side += 2) {
        const float z = static_cast<float>(side) * halfDepth;
        const Vec3 normal(0.0f, 0.0f, static_cast<float>(side));
        const std::uint32_t mid = addVertex(vertex(Vec3(centroid, z), normal, {0.5f, 0.5f}, paint));
        const std::uint32_t base = static_cast<std::uint32_t>(m_mesh.vertices.size());
        for (const Vec2& p : outline) addVertex(vertex(Vec3(p, z), normal, p, paint));
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(k);
            const std::uint32_t b = base + static_cast<std::uint32_t>((k + 1) % n);
            // The fan's order is reversed on the -z end so that both ends face outwards. That and
            // the walls below hold for a counter-clockwise outline only.
            if (side > 0)
                addTriangle(mid, a, b);
            else
                addTriangle(mid, b, a);
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        const Vec2 a = outline[k], b = outline[(k + 1) % n];
        quad(Vec3(a, -halfDepth), Vec3(b, -halfDepth), Vec3(b, halfDepth), Vec3(a, halfDepth), paint);
    }
}

void MeshBuilder::bar(const Vec3& from, const Vec3& to, float halfWidth, const Paint& paint) {
    const Vec3 axis = to - from;
    const float length = glm::length(axis);
    if (length <= 0.0f) return;
    const Vec3 z = axis / length;
    // The helper must not be nearly parallel to the bar, or the cross product shrinks to nothing.
    // An upright bar, z = (0, 1, 0), takes the x axis and gets x = (0, 0, 1), y = (1, 0, 0).
    const Vec3 helper = std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(helper, z));
    const Vec3 y = glm::cross(z, x);
    glm::mat4 local(1.0f);
    local[0] = Vec4(x, 0.0f);
    local[1] = Vec4(y, 0.0f);
    local[2] = Vec4(z, 0.0f);
    local[3] = Vec4((from + to) * 0.5f, 1.0f);
    // Kept as a copy because setTransform() overwrites the member. The bar's frame is nested
    // inside the caller's, which is put back after the box.
    const glm::mat4 saved = m_transform;
    setTransform(saved * local);
    box(Vec3(0.0f), Vec3(halfWidth, halfWidth, length * 0.5f), paint);
    setTransform(saved);
}

void MeshBuilder::dome(float radius, int rings, int segments, const Vec3& horizon, const Vec3& zenith,
                       const Paint& paint) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    const std::uint32_t base = static_cast<std::uint32_t>(m_mesh.vertices.size());
    // From a little below the horizon (so no gap shows on slopes) to the top.
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        // Starts 0.15 radians, about 8.6 degrees, under the horizon and ends at a quarter turn,
        // straight up.
        const float elevation = -0.15f + t * (kPi * 0.5f + 0.15f);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 dir(std::cos(elevation) * std::cos(a), std::sin(elevation),
                           std::cos(elevation) * std::sin(a));
            Paint p = paint;
            const float up = glm::clamp(std::sin(elevation), 0.0f, 1.0f);
            // Replaces the tint passed in; only the slot of `paint` survives. The root hurries the
            // blend: at 30 degrees up the sine is 0.5 and the colour already 71% zenith. The clamp
            // keeps rows below the horizon at the pure horizon colour and the root's argument from
            // going negative.
            p.tint = glm::mix(horizon, zenith, std::sqrt(up));
            addVertex(
                vertex(dir * radius, -dir, {static_cast<float>(s) / static_cast<float>(segments), t}, p));
        }
    }
    // One more than the segments, as each ring repeats its first point at the end to let u reach 1
    // at the seam.
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            // Counter-clockwise seen from inside.
            addTriangle(a, a + row, a + 1);
            addTriangle(a + 1, a + row, a + row + 1);
        }
}

void MeshBuilder::endPart(const SideCounts& sides) {
    const auto end = static_cast<std::uint32_t>(m_mesh.indices.size());
    // Nothing added since the last part: no empty part is made, which lets finish() call this
    // unconditionally.
    if (end == m_partStart) return;
    MeshPart part;
    part.firstIndex = m_partStart;
    part.indexCount = end - m_partStart;
    part.sideCounts = sides;
    // Goes through the indices rather than a vertex range, because a part may share vertices with
    // its neighbours.
    for (std::uint32_t i = m_partStart; i < end; ++i)
        part.bounds.add(m_mesh.vertices[m_mesh.indices[i]].position);
    m_mesh.parts.push_back(part);
    m_partStart = end;
}

void MeshBuilder::addCoarser(std::size_t part, const std::vector<std::uint32_t>& indices,
                             const SideCounts& sides) {
    m_coarser.push_back(Coarser{part, indices, sides});
}

MeshData MeshBuilder::finish() {
    endPart();
    for (const auto& [part, indices, sides] : m_coarser) {
        if (part >= m_mesh.parts.size() || indices.empty()) continue;
        m_mesh.parts[part].coarser.push_back(IndexRange{static_cast<std::uint32_t>(m_mesh.indices.size()),
                                                        static_cast<std::uint32_t>(indices.size()), sides});
        m_mesh.indices.insert(m_mesh.indices.end(), indices.begin(), indices.end());
    }
    m_coarser.clear();
    MeshData out = std::move(m_mesh);
    // A moved-from mesh has no dependable content, so a fresh one takes its place.
    m_mesh = MeshData{};
    m_partStart = 0;
    resetTransform();
    return out;
}

}  // namespace rl::app
