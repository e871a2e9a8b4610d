/*
 * Builds the geometry of the roadside scenery, the road's shoulders and the distant mountain ring.
 * Each public function fills a MeshBuilder with vertices, joins them by index and returns the
 * finished MeshData; the small shapes at the top append to a builder they are handed. Indices
 * count from the builder's start, so each shape notes the vertex count before adding its own.
 * Random numbers come from fixed seeds, or from the level's index for the mountains, so a rebuild
 * gives the same shapes. Tints, slots and uvs are set for the world shaders, which read uv as a
 * blend or a haze amount on the shoulders and mountains.
 */
#include "app/window/scenery_meshes.h"

#include "content/track/track_random.h"

#include <algorithm>
#include <cmath>

namespace rl::app {
namespace {

constexpr float kPi = 3.14159265358979f;

// Normalises n, so callers may pass a normal of any length but zero. The uv is left at its
// default, and the slot is stored as a float for the vertex attribute.
MeshVertex at(const Vec3& p, const Vec3& n, int slot, const Vec3& tint = Vec3(1.0f)) {
    MeshVertex v;
    v.position = p;
    v.normal = glm::normalize(n);
    v.tint = tint;
    v.slot = static_cast<float>(slot);
    return v;
}

// A cone without its base, smooth sides: a tier of a conifer.
void cone(MeshBuilder& b, float baseY, float radius, float height, int sides, const Vec3& tint,
          bool underside) {
    // One apex vertex serves all the sides, with its normal straight up, so the shading runs
    // smoothly round the tip.
    const std::uint32_t apex = b.addVertex(at(Vec3(0, baseY + height, 0), Vec3(0, 1, 0), 0, tint * 1.1f));
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertexCount());
    // The slope of the normal: a side falls by height over radius, so its normal rises by radius
    // over height. For radius 2.3 and height 3.0 that is 0.77, and (1, 0.77) is at right angles to
    // the side (-2.3, 3.0).
    const float lean = radius / height;
    for (int k = 0; k < sides; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
        const Vec3 out(std::cos(a), 0.0f, std::sin(a));
        b.addVertex(at(Vec3(0, baseY, 0) + out * radius, out + Vec3(0, lean, 0), 0, tint * 0.85f));
    }
    for (int k = 0; k < sides; ++k) {
        const std::uint32_t i = first + static_cast<std::uint32_t>(k);
        // The modulo closes the ring: with 7 sides, side 6 joins rim vertex 6 back to vertex 0.
        const std::uint32_t j = first + static_cast<std::uint32_t>((k + 1) % sides);
        b.addTriangle(apex, j, i);
    }
    // The underside, seen when looking up a slope at a tree.
    if (!underside) return;
    // The hub sits 15% of the height up inside the cone, so the underside is a shallow hollow. It
    // shares the rim vertices, whose normals still point outwards; the hub's alone points down.
    const std::uint32_t hub =
        b.addVertex(at(Vec3(0, baseY + height * 0.15f, 0), Vec3(0, -1, 0), 0, tint * 0.6f));
    for (int k = 0; k < sides; ++k) {
        const std::uint32_t i = first + static_cast<std::uint32_t>(k);
        const std::uint32_t j = first + static_cast<std::uint32_t>((k + 1) % sides);
        // Wound the other way from the sides, so that it faces down.
        b.addTriangle(hub, i, j);
    }
}

// A lumpy ball: the crown of a broadleaf, a bush, a rock (with `flatBase` it sits on the ground).
void blob(MeshBuilder& b, const Vec3& centre, const Vec3& radii, int segments, int rings, int slot,
          float lumpiness, std::uint64_t seed, bool flatBase, const Vec3& tint) {
    content::TrackRandom random(seed);
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertexCount());
    // One factor per vertex, indexed as r * segments + s. A lumpiness of 0.28 gives factors from
    // 0.72 to 1.28.
    std::vector<float> bumps(static_cast<std::size_t>((rings + 1) * segments));
    for (float& bump : bumps) bump = 1.0f + random.range(-lumpiness, lumpiness);
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 dir(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            // At the poles all the segments fall on one point; different bumps would pull that
            // point apart and leave a hole.
            const float bump = (r == 0 || r == rings)
                                   ? 1.0f
                                   : bumps[static_cast<std::size_t>(r) * static_cast<std::size_t>(segments) +
                                           static_cast<std::size_t>(s)];
            Vec3 p = centre + dir * radii * bump;
            // Flattens whatever falls lower than 35% of the vertical radius under the centre. For
            // the rock that is 0.3 - 0.315, just below its origin.
            if (flatBase) p.y = std::max(p.y, centre.y - radii.y * 0.35f);
            // Fakes some shade in the tint: 1.1 at the top, down to 0.75 at the bottom.
            const float light = 0.75f + 0.35f * (0.5f + 0.5f * dir.y);
            // Dividing the direction by the radii gives the normal of a stretched ball; the bumps
            // and the flat base are not taken into account.
            b.addVertex(at(p, dir / radii, slot, tint * light));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Wraps the column, so the last segment joins the first without a doubled seam.
            const auto i = [&](int rr, int ss) {
                return first + static_cast<std::uint32_t>(rr * segments + (ss % segments));
            };
            // Each quad is two triangles, but at a pole one has two corners on the same point, so
            // the top ring skips the first and the bottom ring the second. With 6 segments and 4
            // rings that leaves 36 triangles.
            if (r > 0) b.addTriangle(i(r, s), i(r, s + 1), i(r + 1, s));
            if (r + 1 < rings) b.addTriangle(i(r, s + 1), i(r + 1, s + 1), i(r + 1, s));
        }
}

// A clump of grass: thin blades fanned out and leaning from a few roots, each a triangle seen from
// both sides, lit as the ground under them is (their normals lean up) and darker at the root.
void tuft(MeshBuilder& b) {
    content::TrackRandom random(23u);
    const Vec3 roots[] = {
        {0.0f, 0.0f, 0.0f}, {0.45f, 0.0f, 0.25f}, {-0.35f, 0.0f, 0.35f}, {0.1f, 0.0f, -0.45f}};
    for (const Vec3& root : roots) {
        const int blades = 6;
        const float turn = random.range(0.0f, 2.0f * kPi);
        for (int k = 0; k < blades; ++k) {
            const float a = turn + 2.0f * kPi * static_cast<float>(k) / static_cast<float>(blades);
            const Vec3 out(std::cos(a), 0.0f, std::sin(a));
            // At right angles to the blade's lean, so the blade shows its broad face along it.
            const Vec3 side(-out.z, 0.0f, out.x);
            const float height = random.range(0.45f, 0.8f);
            const float lean = random.range(0.15f, 0.4f);
            const Vec3 normal = Vec3(0.0f, 1.0f, 0.0f) + out * 0.35f;
            const Vec3 base = root + out * 0.04f;
            const auto l = b.addVertex(at(base - side * 0.09f, normal, 0, Vec3(0.62f)));
            const auto r = b.addVertex(at(base + side * 0.09f, normal, 0, Vec3(0.62f)));
            const auto tip =
                b.addVertex(at(base + out * lean + Vec3(0.0f, height, 0.0f), normal, 0, Vec3(1.18f)));
            // The same three vertices wound both ways, so one triangle faces the viewer from
            // either side. The fragment shader turns the normal round on back faces only, so the
            // facing one keeps its upward normal.
            b.addTriangle(l, r, tip);
            b.addTriangle(r, l, tip);
        }
    }
}

void trunk(MeshBuilder& b, float height, float halfWidth) {
    // Starts 0.3 below the origin, so the foot stays buried when the tree stands on a slope.
    b.bar(Vec3(0, -0.3f, 0), Vec3(0, height, 0), halfWidth, Paint{1, Vec3(1.0f)});
}

}  // namespace

// A kind with no case here gives an empty mesh. Sizes are for a copy at scale 1, with the origin
// at ground level; the instance's scale, yaw and shade do the rest.
MeshData buildSceneryMesh(content::SceneryKind kind) {
    MeshBuilder b;
    switch (kind) {
        case content::SceneryKind::Conifer:
            trunk(b, 1.8f, 0.2f);
            // The tiers overlap in height (1.2 to 4.2, 2.9 to 5.5, 4.4 to 6.8), so no gap shows
            // between them. Only the lowest pays for an underside, and the trunk ends inside it.
            cone(b, 1.2f, 2.3f, 3.0f, 7, Vec3(0.85f), true);
            cone(b, 2.9f, 1.8f, 2.6f, 6, Vec3(0.95f), false);
            cone(b, 4.4f, 1.2f, 2.4f, 5, Vec3(1.05f), false);
            break;
        case content::SceneryKind::Broadleaf:
            trunk(b, 2.6f, 0.24f);
            // The crown's lower end is near 2.0, under the trunk's top at 2.6, so the two stay
            // joined.
            blob(b, Vec3(0, 4.0f, 0), Vec3(2.4f, 2.0f, 2.4f), 6, 4, 0, 0.14f, 7u, false, Vec3(1.0f));
            blob(b, Vec3(0.9f, 5.2f, 0.5f), Vec3(1.5f, 1.3f, 1.5f), 5, 3, 0, 0.12f, 11u, false, Vec3(1.12f));
            break;
        case content::SceneryKind::Bush:
            blob(b, Vec3(0, 0.45f, 0), Vec3(1.1f, 0.75f, 1.0f), 5, 3, 0, 0.18f, 13u, true, Vec3(0.9f));
            break;
        case content::SceneryKind::Rock:
            blob(b, Vec3(0, 0.3f, 0), Vec3(1.3f, 0.9f, 1.1f), 5, 3, 0, 0.28f, 17u, true, Vec3(1.0f));
            break;
        case content::SceneryKind::Tuft:
            tuft(b);
            break;
        case content::SceneryKind::Fence: {
            const Paint wood{0, Vec3(1.0f)};
            for (float x : {-2.0f, 0.0f, 2.0f}) b.box(Vec3(x, 0.55f, 0), Vec3(0.07f, 0.6f, 0.07f), wood);
            for (float y : {0.45f, 0.9f})
                b.box(Vec3(0, y, 0), Vec3(2.05f, 0.05f, 0.03f), Paint{0, Vec3(0.9f)});
            break;
        }
    }
    return b.finish();
}

MeshData buildShoulderMesh(const content::TrackData& track, int samplesPerPart) {
    MeshBuilder b;
    const auto& road = track.road;
    const auto& edges = track.roadMesh.vertices;
    // The code below reads two edge vertices per road sample, left at 2i and right at 2i + 1. If
    // the counts don't agree, the result is an empty mesh.
    if (road.size() < 2 || edges.size() != road.size() * 2) return b.finish();
    // Zero would keep the loop below from moving on, and a negative count would turn huge when
    // cast to size_t.
    samplesPerPart = std::max(samplesPerPart, 1);
    constexpr float width = 2.6f;
    const std::size_t n = road.size();
    // Neighbouring parts both emit the sample where they meet, so no gap opens between them. With
    // 10 samples and 4 per part, they cover 0 to 4, 4 to 8 and 8 to 9.
    for (std::size_t start = 0; start + 1 < n; start += static_cast<std::size_t>(samplesPerPart)) {
        const std::size_t end = std::min(start + static_cast<std::size_t>(samplesPerPart), n - 1);
        for (int side = 0; side < 2; ++side) {
            const auto base = static_cast<std::uint32_t>(b.vertexCount());
            for (std::size_t i = start; i <= end; ++i) {
                const Vec3 left = edges[2 * i], right = edges[2 * i + 1];
                const Vec3 inner = side == 0 ? left : right;
                Vec3 out = side == 0 ? left - right : right - left;
                // Flattened, so the width is measured level even where the road is banked.
                out.y = 0.0f;
                // Where both edges coincide there is no direction to normalise, so a fixed one
                // stands in and keeps NaN out of the mesh.
                out = glm::length(out) > 0.0f ? glm::normalize(out) : Vec3(1, 0, 0);
                Vec3 outer = inner + out * width;
                // Down (or up) onto the land beside the road, within reason over a drop.
                const float ground = track.terrain.heightAt(outer.x, outer.z);
                // With the road's edge at 10, land at 10 gives 10.05, land at 5 is held at 8.4 and
                // land at 12 at 11.2. The extra 0.05 keeps the rim from flickering against the
                // terrain.
                outer.y = std::clamp(ground + 0.05f, inner.y - 1.6f, inner.y + 1.2f);
                // Slightly under the road's edge, so the road's surface wins where the two meet.
                const Vec3 lip = inner + Vec3(0.0f, -0.04f, 0.0f);
                const Vec3 acrossDir = outer - lip;
                const Vec3 along = road[i].tangent;
                Vec3 normal = glm::cross(along, acrossDir);
                // The cross product points up on one side of the road and down on the other.
                if (normal.y < 0.0f) normal = -normal;
                for (int k = 0; k < 2; ++k) {
                    MeshVertex v;
                    v.position = k == 0 ? lip : outer;
                    v.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : Vec3(0, 1, 0);
                    // uv.x runs from 0 at the road to 1 at the rim, which is what the shader fades
                    // gravel into grass by.
                    v.uv = Vec2(static_cast<float>(k), road[i].distance);
                    b.addVertex(v);
                }
            }
            for (std::size_t i = 0; i < end - start; ++i) {
                // Each sample added two vertices, lip then outer: a and a + 1 here, a + 2 and a +
                // 3 at the next sample.
                const std::uint32_t a = base + static_cast<std::uint32_t>(2 * i);
                // Counter-clockwise from above on either side.
                if (side == 0) {
                    b.addTriangle(a, a + 2, a + 1);
                    b.addTriangle(a + 1, a + 2, a + 3);
                } else {
                    b.addTriangle(a, a + 1, a + 2);
                    b.addTriangle(a + 1, a + 3, a + 2);
                }
            }
        }
        // Closed after both sides, so one part holds the left and right strips of the same
        // stretch.
        b.endPart();
    }
    MeshData mesh = b.finish();
    mesh.surface = Surface::Shoulder;
    return mesh;
}

MeshData buildFarRangeMesh(int levelIndex, float radius) {
    MeshBuilder b;
    content::TrackRandom random(
        content::TrackRandom::mix(static_cast<std::uint64_t>(levelIndex) + 7u, 0xfa7u));
    constexpr int segments = 120;
    struct Layer {
        float radius, low, high, hazeFoot, hazeTop;
    };
    // The first layer stands 6% farther out, taller and hazier, so it shows above and behind the
    // nearer one.
    const Layer layers[] = {{radius * 1.06f, 180.0f, 420.0f, 0.9f, 0.55f},
                            {radius, 60.0f, 240.0f, 0.8f, 0.3f}};
    for (const Layer& layer : layers) {
        float phase[4];
        for (float& p : phase) p = random.range(0.0f, 2.0f * kPi);
        const auto base = static_cast<std::uint32_t>(b.vertexCount());
        // One column more than there are segments: the last lies on the first. The waves below go
        // round a whole number of times (3, 7, 11, 23), so the heights meet there too.
        for (int k = 0; k <= segments; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / segments;
            // Ridges of a few sizes; the sharp ones in `abs` give peaks.
            const float wave = 0.45f * std::sin(a * 3.0f + phase[0]) + 0.3f * std::sin(a * 7.0f + phase[1]) +
                               0.25f * (1.0f - 2.0f * std::fabs(std::sin(a * 11.0f + phase[2]))) +
                               0.12f * std::sin(a * 23.0f + phase[3]);
            // The wave's weights add up to 1.12, so a peak can pass `high` a little: at most 434
            // for the far layer's 420.
            const float height = layer.low + (layer.high - layer.low) * (0.5f + 0.5f * wave);
            const Vec3 out(std::cos(a), 0.0f, std::sin(a));
            const Vec3 normal =
                glm::normalize(-out * 0.55f + Vec3(0.0f, 0.8f, 0.0f) +
                               Vec3(-out.z, 0.0f, out.x) * (0.4f * std::cos(a * 11.0f + phase[2])));
            for (int row = 0; row < 2; ++row) {
                MeshVertex v;
                // The foot goes far down, so the ring's lower edge stays out of sight below the
                // land.
                v.position = out * layer.radius + Vec3(0.0f, row == 0 ? -200.0f : height, 0.0f);
                v.normal = normal;
                // uv.y is the haze itself, not a texture coordinate: the shader mixes in that
                // share of the fog colour, so 0.9 at the foot nearly hides it.
                v.uv = Vec2(static_cast<float>(k), row == 0 ? layer.hazeFoot : layer.hazeTop);
                v.tint = Vec3(row == 0 ? 0.85f : 1.05f);
                b.addVertex(v);
            }
        }
        for (int k = 0; k < segments; ++k) {
            const std::uint32_t i = base + static_cast<std::uint32_t>(2 * k);
            // Facing the centre.
            b.addTriangle(i, i + 2, i + 1);
            b.addTriangle(i + 1, i + 2, i + 3);
        }
    }
    MeshData mesh = b.finish();
    mesh.surface = Surface::FarRange;
    return mesh;
}

}  // namespace rl::app
