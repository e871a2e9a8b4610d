// What the land hides from an eye on the road: every point of every box it claims to hide (the
// land's own chunks, and things the size of a tree standing on it) is behind the land as drawn,
// each chunk at the detail of its distance (or at the coarsest, when the details are not said),
// and an eye under the land or too near it hides nothing.

#include "app/window/land_occlusion.h"
#include "app/window/track_meshes.h"
#include "content/scenes/level_tracks.h"
#include "land_rays.h"

#include <gtest/gtest.h>

namespace rl::app {
namespace {

constexpr float kReach = 800.0f;
constexpr LandDetails kDetails{70.0f, 180.0f, 300.0f};  // as the low quality draws

// Boxes to ask about: each chunk's, and a tree-sized one standing on the land every 40 m.
std::vector<Bounds> boxesOn(const content::Heightfield& land, const MeshData& mesh, const Vec3& meshAt) {
    std::vector<Bounds> boxes;
    for (const MeshPart& part : mesh.parts) {
        Bounds b = part.bounds;
        b.min += meshAt;
        b.max += meshAt;
        boxes.push_back(b);
    }
    for (float z = land.origin.y + 20.0f; z < land.origin.y + land.sizeZ(); z += 40.0f)
        for (float x = land.origin.x + 20.0f; x < land.origin.x + land.sizeX(); x += 40.0f) {
            Bounds b;
            const float y = land.heightAt(x, z);
            b.add(Vec3(x - 2.0f, y - 1.0f, z - 2.0f));
            b.add(Vec3(x + 2.0f, y + 8.0f, z + 2.0f));
            boxes.push_back(b);
        }
    return boxes;
}

TEST(LandOcclusion, EveryPointOfWhatItHidesIsBehindTheDrawnLand) {
    for (const int level : {0, 19}) {
        const content::TrackData& track = content::levelTrack(level);
        const content::Heightfield& land = track.terrain;
        const MeshData mesh =
            buildTerrainMesh(land, kTerrainChunkCells, SkirtFaces::Outward, kTerrainCoarsestStep);
        const Vec3 meshAt(land.origin.x, 0.0f, land.origin.y);  // the mesh stands at the grid's origin
        const std::vector<Bounds> boxes = boxesOn(land, mesh, meshAt);
        LandOcclusion occlusion(land);
        std::size_t hidden = 0;
        for (const std::size_t sample : {track.road.size() / 5, track.road.size() * 3 / 5}) {
            // From the chase camera's height and from a flight high over the road.
            for (const float over : {3.0f, 60.0f}) {
                const Vec3 eye = track.road[sample].position + Vec3(0.0f, over, 0.0f);
                // The land as the renderer draws it from there, each chunk at the detail of its distance.
                auto detailOf = [&](std::size_t part) -> std::size_t {
                    const Bounds& b = boxes[part];
                    const float d = glm::length(glm::max(glm::max(b.min - eye, eye - b.max), Vec3(0.0f)));
                    return d < kDetails.full ? 0 : d < kDetails.half ? 1 : d < kDetails.quarter ? 2 : 3;
                };
                // Besides, the coarsest everywhere, as when the detail distances are not given.
                const LandGrid drawn(landTriangles(mesh, detailOf, true), 24.0f),
                    coarsest(landTriangles(mesh, 3), 24.0f);
                occlusion.look(eye, kReach, ViewCone{}, kDetails);
                ASSERT_TRUE(occlusion.active());
                for (const Bounds& box : boxes) {
                    if (!occlusion.hides(box)) continue;
                    ++hidden;
                    // The top face, where a box is seen from highest.
                    for (int i = 0; i < 3; ++i)
                        for (int k = 0; k < 3; ++k) {
                            const Vec3 point(glm::mix(box.min.x, box.max.x, 0.5f * static_cast<float>(i)),
                                             box.max.y,
                                             glm::mix(box.min.z, box.max.z, 0.5f * static_cast<float>(k)));
                            SCOPED_TRACE(testing::Message()
                                         << "level " << level << " sample " << sample << " over " << over
                                         << " point " << point.x << "," << point.y << "," << point.z);
                            EXPECT_TRUE(drawn.blocked(eye - meshAt, point - meshAt));
                        }
                }
                occlusion.look(eye, kReach);
                for (const Bounds& box : boxes) {
                    if (!occlusion.hides(box)) continue;
                    const Vec3 top(box.centre().x, box.max.y, box.centre().z);
                    EXPECT_TRUE(coarsest.blocked(eye - meshAt, top - meshAt));
                }
            }
        }
        EXPECT_GT(hidden, 20u) << "level " << level;  // behind the ridges of a mountain level
    }
}

TEST(LandOcclusion, AnEyeUnderTheLandOrAtItsSkinHidesNothing) {
    const content::TrackData& track = content::levelTrack(19);
    const content::Heightfield& land = track.terrain;
    const MeshData mesh =
        buildTerrainMesh(land, kTerrainChunkCells, SkirtFaces::Outward, kTerrainCoarsestStep);
    const std::vector<Bounds> boxes = boxesOn(land, mesh, Vec3(land.origin.x, 0.0f, land.origin.y));
    LandOcclusion occlusion(land);
    const Vec3 road = track.road[track.road.size() / 2].position;
    const float ground = land.heightAt(road.x, road.z);
    for (const float over : {-5.0f, 0.3f}) {
        SCOPED_TRACE(over);
        occlusion.look(Vec3(road.x, ground + over, road.z), kReach);
        EXPECT_FALSE(occlusion.active());
        for (const Bounds& box : boxes) EXPECT_FALSE(occlusion.hides(box));
    }
}

}  // namespace
}  // namespace rl::app
