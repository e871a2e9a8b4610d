/*
 * Builds vehicle parts out of a mesh builder's boxes, bars, cylinders and extruded outlines. A
 * part that needs its own frame sets the builder's transform, adds shapes around the local origin
 * and resets the transform, so a transform the caller had set is gone afterwards. Mirrors and
 * tubes leave the transform alone and are drawn under whatever is current. Shapes given as a side
 * outline of (z, y) points pass through two helpers that belong together: one mirrors the points,
 * the other turns the extrusion across the body.
 */
#include "app/window/vehicle_parts.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace rl::app::parts {
namespace {
const glm::mat4 kIdentity(1.0f);

// Shoelace sum, positive for a counter-clockwise outline. The modulo joins the last point to the
// first: the square (0,0), (1,0), (1,1), (0,1) gives 1, and the same points reversed give -1. An
// empty outline gives 0.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// (z, y) points as the outline the builder extrudes along its local z after a quarter turn about
// y: local x is the vehicle's -z.
std::vector<Vec2> acrossOutline(const std::vector<Vec2>& zy) {
    std::vector<Vec2> out;
    out.reserve(zy.size());
    for (const Vec2& p : zy) out.emplace_back(-p.x, p.y);
    // Negating z mirrors the outline and so flips its winding. Reversing on a negative area brings
    // either input winding to counter-clockwise.
    if (signedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
    return out;
}

// The turn applies first and the shift second. It takes local +z to +x, the extrusion direction,
// and local +x to -z, which is why the outline's z is negated: a point at z = 2 has local x = -2
// and lands back at z = 2.
glm::mat4 across(float x) {
    return glm::translate(kIdentity, Vec3(x, 0.0f, 0.0f)) *
           glm::rotate(kIdentity, glm::half_pi<float>(), Vec3(0, 1, 0));
}
}  // namespace

void bevelBox(MeshBuilder& b, const Vec3& centre, const Vec3& half, float bevel, const Paint& paint) {
    // Keeps opposite bevels from meeting: with half.x = 0.1 and a bevel of 0.2, c becomes 0.09 and
    // a flat strip 0.02 wide is left. The length along z sets no limit.
    const float c = std::min({bevel, half.x * 0.9f, half.y * 0.9f});
    const std::vector<Vec2> outline{{-half.x + c, -half.y}, {half.x - c, -half.y}, {half.x, -half.y + c},
                                    {half.x, half.y - c},   {half.x - c, half.y},  {-half.x + c, half.y},
                                    {-half.x, half.y - c},  {-half.x, -half.y + c}};
    b.setTransform(glm::translate(kIdentity, centre));
    b.extrude(outline, half.z, paint);
    b.resetTransform();
}

void sideProfile(MeshBuilder& b, const std::vector<Vec2>& zy, float x, float halfWidth, const Paint& paint) {
    b.setTransform(across(x));
    b.extrude(acrossOutline(zy), halfWidth, paint);
    b.resetTransform();
}

void pane(MeshBuilder& b, Vec2 from, Vec2 to, float halfWidth, float x, const Paint& paint) {
    const Vec2 d = to - from;
    const float length = glm::length(d);
    // Two equal points give no direction to tilt along, so nothing is drawn.
    if (length <= 0.0f) return;
    const Vec2 mid = (from + to) * 0.5f;
    // Tilted about x so its long side runs from `from` to `to`.
    const float tilt = std::atan2(d.x, d.y);
    // The points hold z in x and height in y, so the midpoint's parts swap places here. The turn
    // takes the box's +y to (0, cos, sin) of the tilt: from (0, 0) to (1, 1) the tilt is 45
    // degrees and the pane rises as it goes forward.
    b.setTransform(glm::translate(kIdentity, Vec3(x, mid.y, mid.x)) *
                   glm::rotate(kIdentity, tilt, Vec3(1, 0, 0)));
    b.box(Vec3(0.0f), Vec3(halfWidth, length * 0.5f, 0.012f), paint);
    b.resetTransform();
}

void sideWindow(MeshBuilder& b, const std::vector<Vec2>& zy, float x, const Paint& paint) {
    b.setTransform(across(x));
    // The slab is centred on `x`, so it reaches 0.012 to either side of it.
    b.extrude(acrossOutline(zy), 0.012f, paint);
    b.resetTransform();
}

void wheelArch(MeshBuilder& b, const Vec3& wheel, float radius, float width, const Paint& paint) {
    constexpr int kSteps = 9;
    const float r = radius * 1.12f;
    Vec3 last;
    // Ten points make nine straight pieces of about 22.7 degrees each, from -12 to 192 degrees,
    // where 0 points to +z and 90 straight up. The first point has no piece behind it and just
    // fills `last`.
    for (int k = 0; k <= kSteps; ++k) {
        // From just below level at the front, over the top, to the back.
        const float a = glm::radians(-12.0f) + glm::radians(204.0f) * static_cast<float>(k) / kSteps;
        const Vec3 p(wheel.x, wheel.y + std::sin(a) * r, wheel.z + std::cos(a) * r);
        if (k > 0) {
            const Vec3 d = p - last;
            // A turn about x takes +z to (0, -sin, cos), hence the negated height in atan2 to lay
            // the box along the piece.
            b.setTransform(glm::translate(kIdentity, (last + p) * 0.5f) *
                           glm::rotate(kIdentity, std::atan2(-d.y, d.z), Vec3(1, 0, 0)));
            // Half the length would make neighbours meet end to end; 0.55 makes each box 10%
            // longer than its piece, so they overlap at the bends.
            b.box(Vec3(0.0f), Vec3(width, 0.035f, glm::length(p - last) * 0.55f), paint);
        }
        last = p;
    }
    b.resetTransform();
}

void lamp(MeshBuilder& b, const Vec3& at, float radius, bool back, const Paint& paint) {
    b.setTransform(glm::translate(kIdentity, at) *
                   glm::rotate(kIdentity, glm::half_pi<float>(), Vec3(0, 1, 0)));
    // After the quarter turn local +x is -z, so a back lamp is offset by a positive x. The lens's
    // outer face ends 0.05 out and the surround's 0.035, so the lens stands proud of its trim.
    b.cylinderX(Vec3(back ? 0.015f : -0.015f, 0.0f, 0.0f), radius * 1.25f, 0.02f, 14, kTrim, kTrim);
    b.cylinderX(Vec3(back ? 0.03f : -0.03f, 0.0f, 0.0f), radius, 0.02f, 14, paint, paint);
    b.resetTransform();
}

void mirror(MeshBuilder& b, const Vec3& at) {
    const float side = at.x >= 0.0f ? 1.0f : -1.0f;
    b.bar(at, at + Vec3(side * 0.13f, 0.04f, -0.02f), 0.015f, kTrim);
    b.box(at + Vec3(side * 0.17f, 0.06f, -0.02f), Vec3(0.05f, 0.06f, 0.025f), kTrim);
    // The housing's rear face is 0.045 behind `at` and the glass reaches 0.052, so it shows in
    // front of the trim.
    b.box(at + Vec3(side * 0.17f, 0.06f, -0.048f), Vec3(0.04f, 0.05f, 0.004f), Paint{3, Vec3(1.3f)});
}

void tube(MeshBuilder& b, const std::vector<Vec3>& points, float thick, const Paint& paint) {
    // Starting at 1 means a list with fewer than two points draws nothing.
    for (std::size_t i = 1; i < points.size(); ++i) b.bar(points[i - 1], points[i], thick, paint);
}

void spareWheel(MeshBuilder& b, const Vec3& at, float radius, float halfWidth) {
    const glm::mat4 mount =
        glm::translate(kIdentity, at) * glm::rotate(kIdentity, glm::half_pi<float>(), Vec3(0, 1, 0));
    b.setTransform(mount);
    b.cylinderX(Vec3(0.0f), radius * 0.9f, halfWidth, 20, Paint{2, Vec3(0.6f)}, Paint{2, Vec3(0.9f)});
    for (int k = 0; k < 16; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 16.0f;
        b.setTransform(mount *
                       glm::translate(kIdentity, Vec3(0.0f, std::cos(a) * radius * 0.94f,
                                                      std::sin(a) * radius * 0.94f)) *
                       glm::rotate(kIdentity, -a, Vec3(1, 0, 0)));
        b.box(Vec3(0.0f), Vec3(halfWidth * 0.92f, radius * 0.06f, radius * 0.12f), Paint{2, Vec3(0.5f)});
    }
    // The loop left the last tread block's transform set; the rim, spokes and hub need the wheel's
    // own again.
    b.setTransform(mount);
    b.cylinderX(Vec3(0.0f), radius * 0.55f, halfWidth + 0.005f, 16, Paint{3, Vec3(0.45f)},
                Paint{3, Vec3(0.35f)});
    // Spokes go on the local +x face alone, which the mount turns towards -z.
    for (int k = 0; k < 5; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 5.0f;
        const Vec3 out(0.0f, std::cos(a), std::sin(a));
        const Vec3 face(halfWidth + 0.012f, 0.0f, 0.0f);
        b.bar(face + out * (radius * 0.12f), face + out * (radius * 0.52f), radius * 0.05f,
              Paint{3, Vec3(1.1f)});
    }
    b.cylinderX(Vec3(0.0f), radius * 0.14f, halfWidth + 0.025f, 10, Paint{3, Vec3(0.8f)},
                Paint{3, Vec3(1.2f)});
    b.resetTransform();
}

}  // namespace rl::app::parts
