#include "app/window/showroom_meshes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace rl::app {
namespace {

MeshVertex at(const Vec3& p, const Vec3& n, float shade) {
    MeshVertex v;
    v.position = p;
    v.normal = n;
    v.tint = Vec3(shade);
    v.slot = 0.0f;
    return v;
}

}  // namespace

void addShowroomFloor(MeshBuilder& b) {
    // Rings from the centre out: the shadow under the vehicle fades into the lit floor, which fades
    // again towards the rim so the stage reads as a pool of light.
    constexpr int kRings = 14, kSegments = 48;
    constexpr float kRadius = 7.0f;
    const auto shade = [](float r) {
        const float shadow = 1.0f - 0.78f * std::exp(-std::pow(r / 2.3f, 4.0f));
        const float pool = 1.15f - 0.55f * std::clamp((r - 3.0f) / 4.0f, 0.0f, 1.0f);
        return shadow * pool;
    };
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const std::uint32_t centre = b.addVertex(at(Vec3(0.0f), up, shade(0.0f)));
    std::uint32_t previousRing = 0;
    for (int ring = 1; ring <= kRings; ++ring) {
        const float r = kRadius * static_cast<float>(ring) / kRings;
        const std::uint32_t first = static_cast<std::uint32_t>(b.vertexCount());
        for (int s = 0; s < kSegments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            b.addVertex(at(Vec3(std::cos(a) * r, 0.0f, std::sin(a) * r), up, shade(r)));
        }
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(s);
            const std::uint32_t c = first + static_cast<std::uint32_t>((s + 1) % kSegments);
            if (ring == 1) {
                b.addTriangle(centre, c, a);
            } else {
                const std::uint32_t pa = previousRing + static_cast<std::uint32_t>(s);
                const std::uint32_t pc = previousRing + static_cast<std::uint32_t>((s + 1) % kSegments);
                b.addTriangle(pa, pc, c);
                b.addTriangle(pa, c, a);
            }
        }
        previousRing = first;
    }
}

void addShowroomBackdrop(MeshBuilder& b) {
    // A half cylinder of radius 11 around the stage, open towards the camera, curving into the floor
    // at its foot; darker low down and at its sides, with two faint light bands.
    constexpr int kColumns = 40, kRows = 16;
    constexpr float kRadius = 11.0f, kHeight = 9.0f, kCurve = 1.5f;
    const auto shade = [](float across, float up) {
        const float sides = 1.0f - 0.45f * std::pow(std::abs(across), 2.0f);
        const float height = 0.55f + 0.45f * std::clamp(up / 4.0f, 0.0f, 1.0f) -
                             0.2f * std::clamp((up - 5.0f) / 4.0f, 0.0f, 1.0f);
        const float bands = 1.0f + 0.18f * std::exp(-std::pow((up - 2.6f) / 0.25f, 2.0f)) +
                            0.12f * std::exp(-std::pow((up - 4.4f) / 0.2f, 2.0f));
        return sides * height * bands;
    };
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertexCount());
    for (int row = 0; row <= kRows; ++row) {
        const float t = static_cast<float>(row) / kRows;
        // The foot curves out from the wall onto the floor (a cove), then the wall rises.
        const float up = t * kHeight;
        const float inset =
            up < kCurve ? kCurve - std::sqrt(std::max(0.0f, kCurve * kCurve - (kCurve - up) * (kCurve - up)))
                        : 0.0f;
        for (int col = 0; col <= kColumns; ++col) {
            const float across = static_cast<float>(col) / kColumns * 2.0f - 1.0f;  // -1 .. 1
            const float a = across * glm::half_pi<float>() * 1.1f;
            const float r = kRadius - inset;
            const Vec3 p(std::sin(a) * r, up - 0.02f, std::cos(a) * r - 2.0f);
            const Vec3 n = glm::normalize(Vec3(-std::sin(a), 0.25f, -std::cos(a)));
            b.addVertex(at(p, n, shade(across, up)));
        }
    }
    const auto index = [&](int row, int col) {
        return first + static_cast<std::uint32_t>(row * (kColumns + 1) + col);
    };
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            // Facing the inside, where the camera is.
            b.addTriangle(index(row, col), index(row + 1, col + 1), index(row + 1, col));
            b.addTriangle(index(row, col), index(row, col + 1), index(row + 1, col + 1));
        }
}

}  // namespace rl::app
