// What the land hides from an eye on the road: every point of every box it claims to hide (the
// land's own chunks, and things the size of a tree standing on it) is behind the drawn land at
// every detail, and an eye under the land or too near it hides nothing.

#include "app/window/land_occlusion.h"
#include "app/window/track_meshes.h"
#include "content/scenes/level_tracks.h"
#include "land_rays.h"

#include <gtest/gtest.h>

namespace rl::app {
namespace {

constexpr float kReach = 800.0f;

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
        const LandGrid full(landTriangles(mesh, 0), 24.0f), coarsest(landTriangles(mesh, 3), 24.0f);
        LandOcclusion occlusion(land);
        std::size_t hidden = 0;
        for (const std::size_t sample : {track.road.size() / 5, track.road.size() * 3 / 5}) {
            // From the chase camera's height and from a flight high over the road.
            for (const float over : {3.0f, 60.0f}) {
                const Vec3 eye = track.road[sample].position + Vec3(0.0f, over, 0.0f);
                occlusion.look(eye, kReach);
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
                            EXPECT_TRUE(full.blocked(eye - meshAt, point - meshAt));
                            EXPECT_TRUE(coarsest.blocked(eye - meshAt, point - meshAt));
                        }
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
