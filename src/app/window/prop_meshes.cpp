#include "app/window/prop_meshes.h"

#include <cmath>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {
namespace {
constexpr float kPi = 3.14159265358979f;
const glm::mat4 kIdentity(1.0f);
}  // namespace

void addCoinOf(MeshBuilder& b, int sides) {
    // A cylinder along x turned to face along z.
    b.setTransform(glm::rotate(kIdentity, glm::radians(90.0f), Vec3(0, 1, 0)));
    b.cylinderX(Vec3(0.0f), 0.55f, 0.07f, sides, Paint{0, Vec3(0.8f)}, Paint{0, Vec3(1.1f)});
    b.cylinderX(Vec3(0.0f), 0.36f, 0.085f, sides, Paint{0, Vec3(1.3f)}, Paint{0, Vec3(1.3f)});
    b.resetTransform();
}

void addCoin(MeshBuilder& b) {
    addCoinOf(b, 24);
    // Down the road a coin is a few pixels across: eight sides are as round there. Many of them
    // show at once.
    MeshBuilder far;
    addCoinOf(far, 8);
    const MeshData coarse = far.finish();
    const auto base = static_cast<std::uint32_t>(b.vertexCount());
    for (const MeshVertex& v : coarse.vertices) b.addVertex(v);
    std::vector<std::uint32_t> indices;
    indices.reserve(coarse.indices.size());
    for (std::uint32_t i : coarse.indices) indices.push_back(base + i);
    b.addCoarser(0, indices);
}

void addStar(MeshBuilder& b) {
    std::vector<Vec2> outline;
    for (int k = 0; k < 10; ++k) {
        const float a = kPi * 0.5f + kPi * static_cast<float>(k) / 5.0f;
        const float r = k % 2 == 0 ? 0.75f : 0.32f;
        outline.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    b.extrude(outline, 0.12f, Paint{0, Vec3(1.0f)});
}

void addMagnet(MeshBuilder& b) {
    const Paint body{0, Vec3(1.0f)};
    const Paint tip{3, Vec3(1.0f)};
    // The bend at the top, as bars along a half circle, then two legs down to the poles.
    const float radius = 0.42f, thick = 0.13f;
    Vec3 last(radius, 0.15f, 0.0f);
    for (int k = 1; k <= 8; ++k) {
        const float a = kPi * static_cast<float>(k) / 8.0f;
        const Vec3 p(std::cos(a) * radius, 0.15f + std::sin(a) * radius, 0.0f);
        b.bar(last, p, thick, body);
        last = p;
    }
    for (float side : {-1.0f, 1.0f}) {
        b.box(Vec3(side * radius, -0.12f, 0.0f), Vec3(thick, 0.27f, thick), body);
        b.box(Vec3(side * radius, -0.49f, 0.0f), Vec3(thick * 1.02f, 0.1f, thick * 1.02f), tip);
    }
}

void addFuelCan(MeshBuilder& b) {
    const Paint body{0, Vec3(1.0f)};
    b.box(Vec3(0.0f, -0.05f, 0.0f), Vec3(0.32f, 0.45f, 0.15f), body);
    b.box(Vec3(0.0f, -0.05f, 0.0f), Vec3(0.33f, 0.04f, 0.16f), Paint{0, Vec3(0.6f)});        // the seam
    b.bar(Vec3(-0.2f, 0.42f, 0.0f), Vec3(0.1f, 0.42f, 0.0f), 0.035f, Paint{2, Vec3(1.0f)});  // handle
    b.bar(Vec3(-0.2f, 0.4f, 0.0f), Vec3(-0.2f, 0.5f, 0.0f), 0.03f, Paint{2, Vec3(1.0f)});
    b.bar(Vec3(0.1f, 0.4f, 0.0f), Vec3(0.1f, 0.5f, 0.0f), 0.03f, Paint{2, Vec3(1.0f)});
    b.bar(Vec3(0.2f, 0.38f, 0.0f), Vec3(0.3f, 0.55f, 0.0f), 0.05f, Paint{3, Vec3(1.0f)});  // spout
}

// A pennant on a pole top: a thin wedge that points along local +x from `at`.
void pennant(MeshBuilder& b, const Vec3& at, float length, float height, const Paint& paint) {
    // Counter-clockwise whichever way it points.
    std::vector<Vec2> outline{{0.0f, 0.0f}, {length, -height * 0.5f}, {0.0f, -height}};
    if (length > 0.0f) std::swap(outline[0], outline[2]);
    b.setTransform(glm::translate(kIdentity, at));
    b.extrude(outline, 0.02f, paint);
    b.resetTransform();
}

void addGate(MeshBuilder& b) {
    // Two round-topped posts in the main colour banded with dark trim, on concrete feet, each with
    // a pennant; the banner across them is the gate's marker.
    constexpr float x = 7.6f, height = 6.4f;
    for (float side : {-1.0f, 1.0f}) {
        b.box(Vec3(side * x, 0.2f, 0.0f), Vec3(0.55f, 0.35f, 0.55f), Paint{3, Vec3(0.75f)});  // footing
        b.bar(Vec3(side * x, 0.4f, 0.0f), Vec3(side * x, height, 0.0f), 0.2f, Paint{0, Vec3(1.0f)});
        for (float y : {1.2f, 2.4f, 3.6f})
            b.box(Vec3(side * x, y, 0.0f), Vec3(0.22f, 0.12f, 0.22f), Paint{2, Vec3(1.0f)});
        b.box(Vec3(side * x, height + 0.15f, 0.0f), Vec3(0.3f, 0.15f, 0.3f), Paint{3, Vec3(1.0f)});  // cap
        b.bar(Vec3(side * x, height + 0.3f, 0.0f), Vec3(side * x, height + 1.6f, 0.0f), 0.04f,
              Paint{3, Vec3(1.0f)});
        pennant(b, Vec3(side * x, height + 1.6f, 0.0f), 1.1f * -side, 0.7f, Paint{0, Vec3(1.0f)});
    }
}

void addMarker(MeshBuilder& b) {
    // A banner across the gate: the marker's colour, framed in white, with chevrons pointing on.
    b.box(Vec3(0.0f), Vec3(7.4f, 0.55f, 0.06f), Paint{0, Vec3(1.0f)});
    b.box(Vec3(0.0f, 0.6f, 0.0f), Vec3(7.45f, 0.06f, 0.08f), Paint{0, Vec3(2.4f)});
    b.box(Vec3(0.0f, -0.6f, 0.0f), Vec3(7.45f, 0.06f, 0.08f), Paint{0, Vec3(2.4f)});
    for (int k = -5; k <= 5; ++k) {
        const float cx = static_cast<float>(k) * 1.25f;
        std::vector<Vec2> chevron{
            {cx - 0.25f, 0.35f}, {cx - 0.12f, 0.0f}, {cx - 0.25f, -0.35f}, {cx + 0.25f, 0.0f}};
        // Star-shaped around its centroid: the extrusion fans from it.
        b.extrude(chevron, 0.085f, Paint{0, Vec3(2.2f)});
    }
    // The ropes up to the post tops.
    for (float side : {-1.0f, 1.0f})
        b.bar(Vec3(side * 7.45f, 0.6f, 0.0f), Vec3(side * 7.6f, 0.95f, 0.0f), 0.03f, Paint{2, Vec3(1.0f)});
}

void addFinishArch(MeshBuilder& b) {
    // A gantry: two lattice towers, a deep beam across with the chequered banner hanging from it,
    // flags on top. The feet stand 1 m below the origin.
    constexpr float x = 8.0f, base = -1.0f, top = 7.4f;
    for (float side : {-1.0f, 1.0f}) {
        b.box(Vec3(side * x, base + 0.3f, 0.0f), Vec3(0.9f, 0.3f, 0.9f), Paint{0, Vec3(0.55f)});
        for (float dz : {-0.45f, 0.45f})
            for (float dx : {-0.45f, 0.45f})
                b.bar(Vec3(side * x + dx, base + 0.5f, dz), Vec3(side * x + dx, top, dz), 0.09f,
                      Paint{0, Vec3(0.9f)});
        for (float y = base + 1.2f; y < top; y += 1.6f)
            for (float dz : {-0.45f, 0.45f}) {
                b.bar(Vec3(side * x - 0.45f, y, dz), Vec3(side * x + 0.45f, y + 1.5f, dz), 0.05f,
                      Paint{0, Vec3(0.7f)});
                b.bar(Vec3(side * x + dz, y, -0.45f), Vec3(side * x + dz, y + 1.5f, 0.45f), 0.05f,
                      Paint{0, Vec3(0.7f)});
            }
        b.bar(Vec3(side * x, top + 1.2f, 0.0f), Vec3(side * x, top + 3.2f, 0.0f), 0.05f,
              Paint{0, Vec3(0.8f)});
        pennant(b, Vec3(side * x, top + 3.2f, 0.0f), 1.6f * -side, 1.0f, Paint{0, Vec3(0.12f)});
    }
    // The beam: a box girder in white with dark ends.
    b.box(Vec3(0.0f, top + 0.6f, 0.0f), Vec3(x + 0.6f, 0.6f, 0.6f), Paint{0, Vec3(1.0f)});
    b.box(Vec3(0.0f, top + 0.6f, 0.0f), Vec3(x - 1.0f, 0.45f, 0.62f), Paint{0, Vec3(0.14f)});
    // The chequered banner under the beam.
    constexpr int squares = 14;
    for (int k = 0; k < squares; ++k)
        for (int row = 0; row < 3; ++row) {
            const float cx = -(x - 1.2f) + 2.0f * (x - 1.2f) * (static_cast<float>(k) + 0.5f) / squares;
            const Vec3 tint = (k + row) % 2 == 0 ? Vec3(1.0f) : Vec3(0.08f);
            b.box(Vec3(cx, top - 0.35f - 0.5f * static_cast<float>(row), 0.0f),
                  Vec3((x - 1.2f) / squares, 0.25f, 0.05f), Paint{0, tint});
        }
}

void addSky(MeshBuilder& b) {
    b.dome(900.0f, 12, 32, Vec3(1.18f, 1.12f, 1.05f), Vec3(0.62f, 0.7f, 0.85f), Paint{});
}

void addFallbackBox(MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(0.5f), Paint{}); }

}  // namespace rl::app
