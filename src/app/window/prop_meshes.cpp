#include "app/window/prop_meshes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {
namespace {
constexpr float kPi = 3.14159265358979f;
const glm::mat4 kIdentity(1.0f);
}  // namespace

void addCoin(MeshBuilder& b) {
    // A cylinder along x turned to face along z.
    b.setTransform(glm::rotate(kIdentity, glm::radians(90.0f), Vec3(0, 1, 0)));
    b.cylinderX(Vec3(0.0f), 0.55f, 0.07f, 24, Paint{0, Vec3(0.8f)}, Paint{0, Vec3(1.1f)});
    b.cylinderX(Vec3(0.0f), 0.36f, 0.085f, 24, Paint{0, Vec3(1.3f)}, Paint{0, Vec3(1.3f)});
    b.resetTransform();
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

void addGate(MeshBuilder& b) {
    constexpr float x = 7.5f, height = 6.2f, bands = 6.0f;
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < static_cast<int>(bands); ++k) {
            const float y0 = height * static_cast<float>(k) / bands;
            const float y1 = height * static_cast<float>(k + 1) / bands;
            const Vec3 tint = k % 2 == 0 ? Vec3(1.0f) : Vec3(0.3f);
            b.box(Vec3(side * x, (y0 + y1) * 0.5f, 0.0f), Vec3(0.25f, (y1 - y0) * 0.5f, 0.25f),
                  Paint{0, tint});
        }
        b.box(Vec3(side * x, 0.1f, 0.0f), Vec3(0.5f, 0.15f, 0.5f), Paint{0, Vec3(0.6f)});  // footing
    }
}

void addMarker(MeshBuilder& b) {
    b.box(Vec3(0.0f), Vec3(7.6f, 0.6f, 0.12f), Paint{0, Vec3(1.0f)});
    b.box(Vec3(0.0f), Vec3(7.65f, 0.1f, 0.14f), Paint{0, Vec3(1.8f)});  // a light stripe along it
}

void addFinishArch(MeshBuilder& b) {
    constexpr float radius = 8.0f, thick = 0.45f, base = -1.0f;
    constexpr int segments = 16;
    for (int k = 0; k < segments; ++k) {
        const float a0 = kPi * static_cast<float>(k) / segments;
        const float a1 = kPi * static_cast<float>(k + 1) / segments;
        const Vec3 p0(std::cos(a0) * radius, base + std::sin(a0) * radius, 0.0f);
        const Vec3 p1(std::cos(a1) * radius, base + std::sin(a1) * radius, 0.0f);
        b.bar(p0, p1, thick, Paint{0, k % 2 == 0 ? Vec3(1.0f) : Vec3(0.12f)});
    }
    // The chequered banner hanging under the crown.
    constexpr int squares = 12;
    for (int k = 0; k < squares; ++k)
        for (int row = 0; row < 2; ++row) {
            const float x = -4.2f + 8.4f * (static_cast<float>(k) + 0.5f) / squares;
            const Vec3 tint = (k + row) % 2 == 0 ? Vec3(1.0f) : Vec3(0.1f);
            b.box(Vec3(x, base + radius - 1.3f - 0.35f * static_cast<float>(row), 0.0f),
                  Vec3(0.35f, 0.175f, 0.06f), Paint{0, tint});
        }
}

void addSky(MeshBuilder& b) {
    b.dome(900.0f, 12, 32, Vec3(1.18f, 1.12f, 1.05f), Vec3(0.62f, 0.7f, 0.85f), Paint{});
}

void addFallbackBox(MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(0.5f), Paint{}); }

}  // namespace rl::app
