#include "app/window/far_range_feet.h"

#include <algorithm>
#include <cmath>

namespace rl::app {

std::vector<MeshVertex> raisedFarRangeFeet(const std::vector<MeshVertex>& built, float lowest) {
    std::vector<MeshVertex> out = built;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        MeshVertex& foot = out[i];
        const MeshVertex& top = built[i + 1];
        const float span = top.position.y - built[i].position.y;
        if (foot.position.y >= lowest || span <= 0.0f) continue;
        const float t = std::min((lowest - built[i].position.y) / span, 1.0f);
        foot.position = glm::mix(built[i].position, top.position, t);
        foot.uv = glm::mix(built[i].uv, top.uv, t);
        foot.tint = glm::mix(built[i].tint, top.tint, t);
    }
    return out;
}

float farRangeLowest(const Vec3& eye, float radius, float skyDip) {
    // A fifth more than the dip's slope, for the sky's edge is a plane that dips less to the sides.
    const float slope = skyDip / std::sqrt(std::max(1.0f - skyDip * skyDip, 1e-6f));
    return eye.y - radius * slope * 1.2f;
}

}  // namespace rl::app
