#pragma once
// The six planes of a view's frustum, for culling boxes before they are drawn.

#include "app/window/mesh_data.h"

#include <array>

namespace rl::app {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box is wholly outside; a box that is partly in counts as visible.
    bool intersects(const Bounds& box) const;
    // The world box of an object-space box moved by `model`.
    static Bounds transformed(const Bounds& box, const glm::mat4& model);

private:
    std::array<Vec4, 6> m_planes;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace rl::app
