// The scenery scatter over real levels: nothing on or beside the road, nothing on snow, every
// item on the ground inside the land, woods thicker in the valleys than on the tops, the same
// scatter every time, and the density rule scaling it.

#include "content/track/scenery_layout.h"
#include "content/scenes/level_tracks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rl::content {
namespace {

bool isTree(SceneryKind k) { return k == SceneryKind::Conifer || k == SceneryKind::Broadleaf; }

TEST(SceneryLayout, KeepsOffTheRoadAndTheSnowAndStandsOnTheGround) {
    for (int level : {0, 7, 12, 17}) {
        SCOPED_TRACE(level);
        const TrackData& track = levelTrack(level);
        SceneryRules rules;
        rules.snowLine = level >= 10 && level < 15 ? 0.45f : 0.9f;
        const std::vector<SceneryItem> items = layoutScenery(track, rules);
        ASSERT_GT(items.size(), 100u);
        const HeightBand band = heightBandOf(track.terrain);
        for (const SceneryItem& item : items) {
            ASSERT_NEAR(item.position.y, track.terrain.heightAt(item.position.x, item.position.z), 1e-3f);
            ASSERT_GT(track.terrain.insideMargin(item.position.x, item.position.z), 0.0f);
            ASSERT_LT(band.share(item.position.y), rules.snowLine);
            // The distance grid is 2 m: allow its half diagonal.
            float nearest = 1e9f;
            for (const RoadSample& s : track.road)
                nearest = std::min(
                    nearest, std::hypot(item.position.x - s.position.x, item.position.z - s.position.z) -
                                 s.width * 0.5f);
            ASSERT_GT(nearest, rules.clearance - 1.5f) << "at " << item.position.x << ", " << item.position.z;
        }
    }
}

TEST(SceneryLayout, WoodsAreThickerInTheValleysThanOnTheTops) {
    const TrackData& track = levelTrack(3);
    const HeightBand band = heightBandOf(track.terrain);
    const Heightfield& h = track.terrain;
    // Trees per square metre of land in the lowest and in the highest third of the height range.
    double lowLand = 0, highLand = 0, lowTrees = 0, highTrees = 0;
    for (int z = 0; z < h.countZ; ++z)
        for (int x = 0; x < h.countX; ++x) {
            const float s = band.share(h.at(x, z));
            if (s < 0.33f) ++lowLand;
            if (s > 0.66f) ++highLand;
        }
    for (const SceneryItem& item : layoutScenery(track, SceneryRules{})) {
        if (!isTree(item.kind)) continue;
        const float s = band.share(item.position.y);
        if (s < 0.33f) ++lowTrees;
        if (s > 0.66f) ++highTrees;
    }
    ASSERT_GT(lowLand, 0.0);
    ASSERT_GT(highLand, 0.0);
    EXPECT_GT(lowTrees / lowLand, 1.3 * highTrees / highLand);
}

TEST(SceneryLayout, IsTheSameEachTimeAndScalesWithDensity) {
    const TrackData& track = levelTrack(5);
    const auto a = layoutScenery(track, SceneryRules{});
    const auto b = layoutScenery(track, SceneryRules{});
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].kind, b[i].kind);
        ASSERT_EQ(a[i].position, b[i].position);
    }
    SceneryRules sparse;
    sparse.density = 0.4f;
    EXPECT_LT(layoutScenery(track, sparse).size(), a.size() * 6 / 10);
    sparse.density = 0.0f;
    EXPECT_TRUE(layoutScenery(track, sparse).empty());
    // Every kind appears on an ordinary level.
    std::vector<int> kinds(kSceneryKinds, 0);
    for (const SceneryItem& item : a) ++kinds[static_cast<std::size_t>(item.kind)];
    for (int k = 0; k < kSceneryKinds; ++k) EXPECT_GT(kinds[static_cast<std::size_t>(k)], 0) << "kind " << k;
}

// The roadside rows stay full however thin the scatter (the cheapest quality's), and go with the
// roadside share: low things within a few metres past the clear shoulder, down the whole road.
TEST(SceneryLayout, DressesTheRoadsidesWhateverTheDensity) {
    const TrackData& track = levelTrack(2);
    const float length = track.road.back().distance - track.road.front().distance;
    // Items in the band just past the clearance, per 100 m of road (both sides).
    auto roadsidePer100m = [&](const SceneryRules& rules, bool tall) {
        int count = 0;
        for (const SceneryItem& item : layoutScenery(track, rules)) {
            float nearest = 1e9f;
            for (const RoadSample& s : track.road)
                nearest = std::min(
                    nearest, std::hypot(item.position.x - s.position.x, item.position.z - s.position.z) -
                                 s.width * 0.5f);
            if (nearest < rules.clearance + 6.0f && (isTree(item.kind) == tall)) ++count;
        }
        return count * 100.0 / length;
    };
    SceneryRules low;
    low.density = 0.45f;
    const double dressed = roadsidePer100m(low, false);
    EXPECT_GT(dressed, 45.0);  // one every few metres a side: thinned with the density it would be 30
    EXPECT_EQ(roadsidePer100m(low, true), 0.0);  // nothing tall to hide the road
    low.roadside = 0.0f;
    EXPECT_LT(roadsidePer100m(low, false), dressed / 5.0);
}

}  // namespace
}  // namespace rl::content
