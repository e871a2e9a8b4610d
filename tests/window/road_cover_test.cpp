// The land the road hides: only cells wholly under the road's surface, inside its edges and under
// it, are left out of the land's full detail; the coarser details keep them all.

#include "app/window/road_cover.h"
#include "app/window/track_meshes.h"
#include "content/scenes/level_tracks.h"

#include <gtest/gtest.h>

namespace rl::app {
namespace {

// Flat land of 20 x 20 cells, 3 m each, at height 0; a straight road 10 m wide (x 24 to 34) along
// z at `roadY`.
struct Strip {
    content::Heightfield land;
    content::RoadMesh road;
    explicit Strip(float roadY) {
        land.countX = land.countZ = 21;
        land.cellSize = 3.0f;
        land.heights.assign(21 * 21, 0.0f);
        for (float z = -10.0f; z <= 70.0f; z += 2.0f) {
            road.vertices.emplace_back(24.0f, roadY, z);
            road.vertices.emplace_back(34.0f, roadY, z);
        }
    }
    std::vector<int> hiddenColumns(int row) const {
        const std::vector<std::uint8_t> cells = cellsUnderRoad(land, road, 0.75f);
        std::vector<int> out;
        for (int ix = 0; ix < 20; ++ix)
            if (cells[static_cast<std::size_t>(row * 20 + ix)]) out.push_back(ix);
        return out;
    }
};

TEST(RoadCover, OnlyCellsWhollyUnderTheRoadAndAboveTheLandAreHidden) {
    // Grid points at x 27, 30 and 33 lie inside the edges less the margin (24.75 to 33.25): the two
    // cells between them are hidden, the cells across the edges are not.
    EXPECT_EQ(Strip(0.2f).hiddenColumns(10), (std::vector<int>{9, 10}));
    // A road under the land hides nothing.
    EXPECT_TRUE(Strip(-0.5f).hiddenColumns(10).empty());
    // Land poking up through the road keeps the cells round it.
    Strip bump(0.2f);
    bump.land.heights[10 * 21 + 10] = 1.0f;  // the point at x 30, z 30
    EXPECT_TRUE(bump.hiddenColumns(10).empty());
    EXPECT_TRUE(bump.hiddenColumns(9).empty());
    EXPECT_EQ(bump.hiddenColumns(11), (std::vector<int>{9, 10}));
    // A road narrower than its two margins hides nothing.
    Strip lane(0.2f);
    for (std::size_t i = 0; i < lane.road.vertices.size(); i += 2) lane.road.vertices[i + 1].x = 25.0f;
    EXPECT_TRUE(lane.hiddenColumns(10).empty());
}

TEST(RoadCover, TheLandsFullDetailLeavesOutTheHiddenCellsAndNothingElse) {
    const content::TrackData& track = content::levelTrack(19);
    const std::vector<std::uint8_t> hidden = cellsUnderRoad(track.terrain, track.roadMesh, 0.75f);
    std::size_t count = 0;
    for (const std::uint8_t h : hidden) count += h;
    EXPECT_GT(count, 500u);  // the road runs over the land for kilometres
    const MeshData all =
        buildTerrainMesh(track.terrain, kTerrainChunkCells, SkirtFaces::Outward, kTerrainCoarsestStep);
    const MeshData cut = buildTerrainMesh(track.terrain, kTerrainChunkCells, SkirtFaces::Outward,
                                          kTerrainCoarsestStep, &hidden);
    ASSERT_EQ(all.parts.size(), cut.parts.size());
    std::size_t fewer = 0;
    for (std::size_t p = 0; p < all.parts.size(); ++p) {
        fewer += all.parts[p].indexCount - cut.parts[p].indexCount;
        EXPECT_EQ(all.parts[p].sideCounts, cut.parts[p].sideCounts);
        ASSERT_EQ(all.parts[p].coarser.size(), cut.parts[p].coarser.size());
        for (std::size_t d = 0; d < all.parts[p].coarser.size(); ++d)
            EXPECT_EQ(all.parts[p].coarser[d].indexCount, cut.parts[p].coarser[d].indexCount);
    }
    EXPECT_EQ(fewer, count * 6);  // two triangles a cell
}

}  // namespace
}  // namespace rl::app
