/*
 * Turns a view-projection matrix into six inward-facing planes and tests axis-aligned boxes
 * against them. A box in object space goes through transformed() first, since intersects() expects
 * the space the matrix maps from.
 */
#include "app/window/frustum.h"

#include <cmath>

namespace rl::app {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major).
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when x, y and z each lie between -w and w in clip space, so each axis
    // gives two planes: w plus its row and w minus it.
    m_planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : m_planes) {
        const float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::intersects(const Bounds& box) const {
    if (box.empty) return false;
    for (const Vec4& p : m_planes) {
        // The box corner furthest along the plane's normal.
        const Vec3 far(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                       p.z >= 0.0f ? box.max.z : box.min.z);
        // If even this corner is behind one plane, the whole box is.
        if (glm::dot(Vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

Bounds Frustum::transformed(const Bounds& box, const glm::mat4& model) {
    Bounds out;
    if (box.empty) return out;
    const Vec3 centre = Vec3(model * Vec4(box.centre(), 1.0f));
    const Vec3 half = (box.max - box.min) * 0.5f;
    Vec3 extent(0.0f);
    // Absolute values add up each half-size's reach along the axis: a unit cube turned 45 degrees
    // about y gets a half-width of 0.707 in x.
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k) extent[axis] += std::fabs(model[k][axis]) * half[k];
    out.add(centre - extent);
    out.add(centre + extent);
    return out;
}

}  // namespace rl::app
