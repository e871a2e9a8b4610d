/*
 * Finds closest points by clamping for the simple shapes and by region tests for a triangle. A
 * sphere is a ball at the origin, and a capsule is a ball centred on the nearest point of its
 * axis, so both end in clampToBall.
 */
#include "platform/physics/internal/closest_point.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace rl::physics::internal {
namespace {

glm::vec3 clampToBall(glm::vec3 centre, float radius, glm::vec3 point) {
    const glm::vec3 offset = point - centre;
    const float distance = glm::length(offset);
    // With a radius of zero or more, a point at the centre returns here, so the division below
    // never sees a zero distance.
    if (distance <= radius) return point;
    return centre + offset * (radius / distance);
}

}  // namespace

glm::vec3 closestPointOnShape(const Shape& shape, glm::vec3 point) {
    switch (shape.type()) {
        case ShapeType::Box:
            return glm::clamp(point, -shape.halfExtents(), shape.halfExtents());
        case ShapeType::Sphere:
            return clampToBall(glm::vec3(0.0f), shape.radius(), point);
        case ShapeType::Capsule: {
            // The height includes both round caps. With height 2 and radius 0.5 the axis runs from
            // -0.5 to 0.5, and the point (2, 0.2, 0) gives (0.5, 0.2, 0).
            const float halfSegment = 0.5f * shape.height() - shape.radius();
            const glm::vec3 onAxis(0.0f, glm::clamp(point.y, -halfSegment, halfSegment), 0.0f);
            return clampToBall(onAxis, shape.radius(), point);
        }
        case ShapeType::Heightfield:
        case ShapeType::TriangleMesh:
            break;
    }
    return point;
}

glm::vec3 closestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // By the region of the triangle's plane that p projects into (Ericson, Real-Time Collision
    // Detection, 5.1.5).
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    // Neither edge leaving a leads towards p, so the corner itself is closest. The tests for b and
    // c repeat this from their own corners.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // vc is the unscaled weight of c, and zero or less puts p on or beyond edge ab. With ab 4 long
    // and p a quarter of the way along, d1 is 4 and d3 is -12, so the fraction is 4 / 16.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    // Only the interior is left: va, vb and vc scaled to sum to 1 weight the corners, and a takes
    // the remainder implicitly.
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace rl::physics::internal
