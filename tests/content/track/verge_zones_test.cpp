// The respawn zones along the road edges of every shipped level: below all road over them, clear
// of every pit and deep edge (a fall there must meet the hazard's own zone), on both sides.

#include <gtest/gtest.h>

#include "content/track/road_query.h"
#include "content/track/verge_zones.h"
#include "track_checks.h"

namespace rl::content {
namespace {

bool inside(const Volume& v, const glm::vec3& p, float margin = 0.0f) {
    const glm::vec3 local = glm::conjugate(v.rotation) * (p - v.centre);
    return std::fabs(local.x) <= v.halfExtents.x + margin && std::fabs(local.y) <= v.halfExtents.y + margin &&
           std::fabs(local.z) <= v.halfExtents.z + margin;
}

class VergeZones : public ::testing::TestWithParam<int> {};

TEST_P(VergeZones, LieBelowTheRoadAndClearOfEveryHazard) {
    const TrackData& t = testing::shippedTrack(GetParam());
    ASSERT_FALSE(t.verges.empty());
    int left = 0, right = 0;
    for (const Volume& v : t.verges) {
        SCOPED_TRACE("verge " + std::to_string(v.group) + " at " + std::to_string(v.distance) + " m");
        EXPECT_EQ(v.tag, "respawnplane");
        const RoadFrame f = roadFrameAt(t.road, v.distance);
        (glm::dot(v.centre - f.position, f.left) > 0.0f ? left : right) += 1;
        const float top = v.centre.y + v.halfExtents.y;
        // Nothing driving on the road, or on its level shoulder, ever touches one.
        for (const RoadSample& s : t.road) {
            const glm::vec3 local = glm::conjugate(v.rotation) * (s.position - v.centre);
            if (std::fabs(local.x) <= v.halfExtents.x + 0.5f * s.width &&
                std::fabs(local.z) <= v.halfExtents.z + 0.5f * s.width) {
                ASSERT_GE(s.position.y - top, verge::fallDepth - 1e-3f)
                    << "too close under the road at " << s.distance;
            }
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // Above the middle and the ends of every pit's floor only the pit's own zone.
    for (const Hazard& h : t.hazards) {
        for (float u : {-0.45f, 0.0f, 0.45f}) {
            const RoadFrame f = roadFrameAt(t.road, h.distance + u * h.length);
            for (float out : {0.25f, 0.5f, 0.9f}) {
                glm::vec3 p =
                    f.position + f.left * (static_cast<float>(h.side) * (0.5f * f.width + out * h.width));
                for (float y = h.floorHeight + 1.0f; y < f.position.y; y += 2.0f) {
                    p.y = y;
                    for (const Volume& v : t.verges)
                        ASSERT_FALSE(inside(v, p)) << "a verge over the hazard at " << h.distance << " m";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, VergeZones, ::testing::Range(0, 20));

}  // namespace
}  // namespace rl::content
