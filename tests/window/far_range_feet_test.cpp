// The far ranges' feet raised to where they can be seen: a foot under the line goes up its column
// with the haze and shade it had there, one above stays, and none goes past its top.

#include "app/window/far_range_feet.h"
#include "app/window/scenery_meshes.h"

#include <gtest/gtest.h>

namespace rl::app {
namespace {

MeshVertex at(float y, float haze, float shade) {
    MeshVertex v;
    v.position = Vec3(10.0f, y, -4.0f);
    v.uv = Vec2(3.0f, haze);
    v.tint = Vec3(shade);
    return v;
}

TEST(FarRangeFeet, FeetUnderTheLineRiseUpTheirColumnAsTheyLookedThere) {
    // One column from -200 (haze 0.9, shade 0.8) to 100 (haze 0.3, shade 1.1).
    const std::vector<MeshVertex> column{at(-200.0f, 0.9f, 0.8f), at(100.0f, 0.3f, 1.1f)};
    struct Case {
        float lowest, footY, haze, shade;
    };
    for (const Case& c : {Case{-300.0f, -200.0f, 0.9f, 0.8f},   // already under: as built
                          Case{-50.0f, -50.0f, 0.6f, 0.95f},    // halfway up
                          Case{250.0f, 100.0f, 0.3f, 1.1f}}) {  // never past the top
        SCOPED_TRACE(c.lowest);
        const std::vector<MeshVertex> raised = raisedFarRangeFeet(column, c.lowest);
        ASSERT_EQ(raised.size(), 2u);
        EXPECT_FLOAT_EQ(raised[0].position.y, c.footY);
        EXPECT_FLOAT_EQ(raised[0].position.x, 10.0f);
        EXPECT_NEAR(raised[0].uv.y, c.haze, 1e-5f);
        EXPECT_NEAR(raised[0].tint.r, c.shade, 1e-5f);
        EXPECT_FLOAT_EQ(raised[1].position.y, 100.0f);  // the top stays
    }
}

TEST(FarRangeFeet, TheRangesStillReachUnderTheSkysEdgeAllRound) {
    // The real ranges raised for an eye 150 m up: every column reaches down under the sky's
    // lowest edge at its distance, and the feet cover much less than as built.
    const MeshData built = buildFarRangeMesh(19, 1750.0f);
    const Vec3 eye(0.0f, 150.0f, 0.0f);
    const float skyDip = 0.1f;
    const float lowest = farRangeLowest(eye, 1750.0f, skyDip);
    const std::vector<MeshVertex> raised = raisedFarRangeFeet(built.vertices, lowest);
    float before = 0.0f, after = 0.0f;
    for (std::size_t i = 0; i + 1 < raised.size(); i += 2) {
        const float distance = glm::length(Vec2(raised[i].position.x, raised[i].position.z));
        const float skyEdge = eye.y - distance * skyDip / std::sqrt(1.0f - skyDip * skyDip);
        EXPECT_LT(raised[i].position.y, skyEdge) << "column " << i / 2;
        before += built.vertices[i + 1].position.y - built.vertices[i].position.y;
        after += raised[i + 1].position.y - raised[i].position.y;
    }
    EXPECT_LT(after, before * 0.8f);
}

}  // namespace
}  // namespace rl::app
