// The far ranges' feet raised to where they can be seen: a foot under its footing goes up its
// column with the haze and shade it had there, and none goes past its top; the land's horizon
// never claims to hide what the drawn land does not; the raised ranges leave no gap under the sky.

#include "app/window/far_range_feet.h"
#include "app/window/scenery_meshes.h"
#include "app/window/track_meshes.h"
#include "content/scenes/level_tracks.h"
#include "land_rays.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace rl::app {
namespace {

MeshVertex at(float y, float haze, float shade) {
    MeshVertex v;
    v.position = Vec3(10.0f, y, -4.0f);
    v.uv = Vec2(3.0f, haze);
    v.tint = Vec3(shade);
    return v;
}

TEST(FarRangeFeet, FeetUnderTheirFootingRiseUpTheirColumnAsTheyLookedThere) {
    // One column from -200 (haze 0.9, shade 0.8) to 100 (haze 0.3, shade 1.1).
    const std::vector<MeshVertex> column{at(-200.0f, 0.9f, 0.8f), at(100.0f, 0.3f, 1.1f)};
    struct Case {
        float footing, footY, haze, shade;
    };
    for (const Case& c : {Case{-300.0f, -200.0f, 0.9f, 0.8f},   // already under: as built
                          Case{-50.0f, -50.0f, 0.6f, 0.95f},    // halfway up
                          Case{250.0f, 100.0f, 0.3f, 1.1f}}) {  // never past the top
        SCOPED_TRACE(c.footing);
        const std::vector<MeshVertex> raised = raisedFarRangeFeet(column, {c.footing});
        ASSERT_EQ(raised.size(), 2u);
        EXPECT_FLOAT_EQ(raised[0].position.y, c.footY);
        EXPECT_FLOAT_EQ(raised[0].position.x, 10.0f);
        EXPECT_NEAR(raised[0].uv.y, c.haze, 1e-5f);
        EXPECT_NEAR(raised[0].tint.r, c.shade, 1e-5f);
        EXPECT_FLOAT_EQ(raised[1].position.y, 100.0f);  // the top stays
    }
}

TEST(FarRangeFeet, EveryRayUnderTheLandsHorizonMeetsTheDrawnLandAtEveryDetail) {
    constexpr float reach = 800.0f;
    for (const int level : {0, 19}) {
        const content::TrackData& track = content::levelTrack(level);
        const MeshData mesh =
            buildTerrainMesh(track.terrain, kTerrainChunkCells, SkirtFaces::Outward, kTerrainCoarsestStep);
        const LandHorizon horizon(track.terrain);
        for (const std::size_t detail : {std::size_t{0}, std::size_t{3}}) {
            const std::vector<Triangle> land = landTriangles(mesh, detail);
            int met = 0;
            for (const std::size_t sample : {track.road.size() / 5, track.road.size() * 3 / 5}) {
                const Vec3 eye = track.road[sample].position + Vec3(0.0f, 3.0f, 0.0f);
                for (int k = 0; k < 12; ++k) {
                    const float a = 2.0f * 3.14159265f * static_cast<float>(k) / 12.0f + 0.1f;
                    const Vec2 d(std::cos(a), std::sin(a));
                    const float rise = horizon.rise(eye, d, reach);
                    if (rise <= LandHorizon::kNone) continue;
                    ++met;
                    SCOPED_TRACE(testing::Message() << "level " << level << " detail " << detail << " sample "
                                                    << sample << " direction " << k << " rise " << rise);
                    // The mesh stands at the grid's origin.
                    const Vec3 local = eye - Vec3(track.terrain.origin.x, 0.0f, track.terrain.origin.y);
                    EXPECT_TRUE(meetsLand(land, local, glm::normalize(Vec3(d.x, rise - 0.002f, d.y)), reach));
                }
            }
            EXPECT_GT(met, 12) << "level " << level;  // from the road most ways lead over land
        }
    }
}

// The sky's lowest edge at `distance` from an eye at `eyeY`, dipping `dip` (a sine).
float skyEdge(float eyeY, float distance, float dip) {
    return eyeY - distance * dip / std::sqrt(1.0f - dip * dip);
}

TEST(FarRangeFeet, TheRangesStillReachUnderTheSkysEdgeAndTheLandHidesMore) {
    // The real ranges round an eye on level 20's road: without the land every column reaches down
    // under the sky's lowest edge (the farther layer at least under the nearer one's top) and the
    // ranges cover much less than as built; with the land less again.
    const content::TrackData& track = content::levelTrack(19);
    const MeshData built = buildFarRangeMesh(19, 1750.0f);
    const Vec3 eye = track.road[track.road.size() / 2].position + Vec3(0.0f, 3.0f, 0.0f);
    const Vec3 origin(eye.x, eye.y - 400.0f, eye.z);
    const float eyeY = eye.y - origin.y;
    const float dip = 0.1f;
    const LandHorizon horizon(track.terrain);
    auto drawnHeight = [&](const std::vector<MeshVertex>& v) {
        float sum = 0.0f;
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) sum += v[i + 1].position.y - v[i].position.y;
        return sum;
    };
    const std::vector<MeshVertex> skyOnly = raisedFarRangeFeet(
        built.vertices, farRangeFootings(built.vertices, origin, eye, dip, nullptr, 800.0f));
    const std::vector<MeshVertex> withLand = raisedFarRangeFeet(
        built.vertices, farRangeFootings(built.vertices, origin, eye, dip, &horizon, 800.0f));
    const std::size_t columns = built.vertices.size() / 4;  // two layers, the farther first
    for (std::size_t c = 0; c < columns; ++c) {
        const MeshVertex& nearFoot = skyOnly[2 * (columns + c)];
        const float distance = glm::length(Vec2(nearFoot.position.x, nearFoot.position.z));
        EXPECT_LT(nearFoot.position.y, skyEdge(eyeY, distance, dip)) << "column " << c;
        const MeshVertex& farFoot = skyOnly[2 * c];
        const float farDistance = glm::length(Vec2(farFoot.position.x, farFoot.position.z));
        // The farther layer reaches down under the sky's edge or the nearer layer's top.
        const float nearTop = skyOnly[2 * (columns + c) + 1].position.y;
        EXPECT_LT(farFoot.position.y,
                  std::max(skyEdge(eyeY, farDistance, dip), eyeY + (nearTop - eyeY) * farDistance / distance))
            << "column " << c;
    }
    // Marched for a view only, the columns in it stand as before and the rest reach down as far.
    const ViewCone view{glm::normalize(Vec2(0.6f, -0.8f)), std::cos(glm::radians(50.0f))};
    const std::vector<float> all = farRangeFootings(built.vertices, origin, eye, dip, &horizon, 800.0f);
    const std::vector<float> seen =
        farRangeFootings(built.vertices, origin, eye, dip, &horizon, 800.0f, view);
    ASSERT_EQ(all.size(), seen.size());
    int inView = 0;
    for (std::size_t p = 0; p < all.size(); ++p) {
        const Vec3& foot = built.vertices[2 * p].position;
        if (glm::dot(glm::normalize(Vec2(foot.x, foot.z)), view.ahead) >= view.widest) {
            EXPECT_FLOAT_EQ(seen[p], all[p]) << "column " << p;
            ++inView;
        } else {
            EXPECT_LE(seen[p], all[p]) << "column " << p;
        }
    }
    EXPECT_GT(inView, 20);
    EXPECT_LT(drawnHeight(skyOnly), drawnHeight(built.vertices) * 0.8f);
    EXPECT_LT(drawnHeight(withLand), drawnHeight(skyOnly) * 0.95f);
}

}  // namespace
}  // namespace rl::app
