/*
 * Builds tracks from shipped and altered level data and checks that they keep the track rules,
 * that levels get harder with the index, and that the same data gives the same track. checkTrack
 * does the rule checks on a track and the level it came from. The timing and fuel tests run the
 * drive estimate over the finished road and hold its times against the three-star bracket and the
 * fuel burn.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "content/track/run_estimate.h"
#include "content/track/star_brackets.h"
#include "content/track/track_builder.h"
#include "content/track/track_rules.h"
#include "track_checks.h"

namespace rl::content {
namespace {

using testing::checkTrack;
using testing::shippedLevel;
using testing::shippedTrack;

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, BuildsATrackThatKeepsEveryRule) {
    const LevelData level = shippedLevel(GetParam());
    const TrackData& track = shippedTrack(GetParam());
    // Zero attempts marks the fallback layout, which a shipped level should not need.
    EXPECT_GT(track.layoutAttempts, 0) << "the planner should manage without the fallback layout";
    EXPECT_EQ(track.threeStarSeconds, threeStarSeconds(GetParam()));
    checkTrack(track, level);
}

// A clean run of the weakest vehicle earns three stars with room to spare; one at half the speed
// does not.
TEST_P(ShippedLevel, CleanRunFitsTheThreeStarBracket) {
    const TrackData& track = shippedTrack(GetParam());
    const float clean = RunEstimate(track.road, 5.0f, track.finishDistance).seconds();
    const float bracket = threeStarSeconds(GetParam());
    EXPECT_GE(clean, 0.6f * bracket);
    EXPECT_LE(clean, 0.8f * bracket);
    // Since the first check gives at least 0.6 of the bracket, doubling gives at least 1.2 and
    // this holds too; it starts to matter if that lower bound drops to 0.5 or less. With a bracket
    // of 100 s the estimate must lie from 60 to 80 s, and half the pace then takes 120 s or more.
    EXPECT_GT(2.0f * clean, bracket) << "a sloppy run still gets three stars";
}

// A run at half the clean pace and half throttle, collecting every can, never reaches the low-fuel
// alarm (10 units).
TEST_P(ShippedLevel, FuelCansKeepASlowRunGoing) {
    const TrackData& track = shippedTrack(GetParam());
    const FuelModel fuel;
    const RunEstimate run(track.road, 5.0f, track.finishDistance);
    std::vector<float> cans;
    for (const Volume& v : track.volumes)
        if (v.tag == "refuel") cans.push_back(v.distance);
    // Burn per second of the estimated run, not of the slow one: half the pace takes twice the
    // time, hence the factor 2 before multiplying by timeAt.
    const float burn = 2.0f * (fuel.idleBurn + 0.5f * fuel.throttleBurn);
    float lowest = fuel.tank;
    std::size_t taken = 0;
    for (const RoadSample& s : track.road) {
        if (s.distance > track.finishDistance) break;
        const float left =
            fuel.tank + fuel.canFuel * static_cast<float>(taken) - burn * run.timeAt(s.distance);
        // Taken before the cans at this sample are counted, so the low point just ahead of a can
        // is seen. The count only moves forward, which relies on the cans being listed in order of
        // distance.
        lowest = std::min(lowest, left);
        while (taken < cans.size() && cans[taken] <= s.distance) ++taken;
    }
    EXPECT_GE(lowest, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevel, ::testing::Range(0, levelCount));

TEST(ShippedLevels, FuelCansMatterOnTheLongLevels) {
    const FuelModel fuel;
    const TrackData& last = shippedTrack(levelCount - 1);
    const float clean = RunEstimate(last.road, 5.0f, last.finishDistance).seconds();
    EXPECT_GT(clean * (fuel.idleBurn + fuel.throttleBurn), fuel.tank)
        << "a full tank alone finishes the last level";
    const TrackData& first = shippedTrack(0);
    const float firstClean = RunEstimate(first.road, 5.0f, first.finishDistance).seconds();
    EXPECT_LT(2.0f * firstClean * (fuel.idleBurn + 0.5f * fuel.throttleBurn), fuel.tank - 10.0f)
        << "the first level should not need its cans";
}

TEST(ShippedLevels, DifficultyGrowsWithTheIndex) {
    for (int i = 1; i < levelCount; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LevelData a = shippedLevel(i - 1), b = shippedLevel(i);
        // Length and finish must grow strictly; the other values may stay level between
        // neighbours. Width and turn radius run the other way, since a narrower road and tighter
        // bends are harder.
        EXPECT_GT(b.roadLength, a.roadLength);
        EXPECT_GT(shippedTrack(i).finishDistance, shippedTrack(i - 1).finishDistance);
        EXPECT_GE(b.maxSlopeDegrees, a.maxSlopeDegrees);
        EXPECT_GE(b.drops, a.drops);
        EXPECT_GE(b.deepEdges, a.deepEdges);
        EXPECT_GE(b.dropDepth, a.dropDepth);
        EXPECT_LE(b.roadWidth, a.roadWidth);
        EXPECT_LE(b.minTurnRadius, a.minTurnRadius);
        EXPECT_GE(b.fuelCans, a.fuelCans);
    }
}

bool sameTrack(const TrackData& a, const TrackData& b) {
    // Compares bits, which is stricter than ==: 0.0 and -0.0 are equal as numbers but not here.
    auto bytesEqual = [](const auto& x, const auto& y) {
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
    };
    if (!bytesEqual(a.terrain.heights, b.terrain.heights) ||
        !bytesEqual(a.roadMesh.vertices, b.roadMesh.vertices) || a.roadMesh.indices != b.roadMesh.indices ||
        a.road.size() != b.road.size() || a.volumes.size() != b.volumes.size() ||
        a.nodes.size() != b.nodes.size() || a.overview.size() != b.overview.size())
        return false;
    // Comparing whole samples works while RoadSample has no padding; padding bytes could differ
    // between equal samples.
    for (std::size_t i = 0; i < a.road.size(); ++i)
        if (std::memcmp(&a.road[i], &b.road[i], sizeof(RoadSample)) != 0) return false;
    // Tags and names are text, so these structs are compared field by field rather than as raw
    // memory.
    for (std::size_t i = 0; i < a.volumes.size(); ++i) {
        const Volume &x = a.volumes[i], &y = b.volumes[i];
        if (x.tag != y.tag || x.centre != y.centre || x.rotation != y.rotation ||
            x.halfExtents != y.halfExtents || x.distance != y.distance || x.group != y.group)
            return false;
    }
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const TrackNode &x = a.nodes[i], &y = b.nodes[i];
        if (x.name != y.name || x.parent != y.parent || x.local.position != y.local.position ||
            x.local.rotation != y.local.rotation || x.kind != y.kind || x.volume != y.volume)
            return false;
    }
    for (std::size_t i = 0; i < a.overview.size(); ++i)
        if (a.overview[i].position != b.overview[i].position || a.overview[i].time != b.overview[i].time)
            return false;
    return a.startPose.position == b.startPose.position && a.startPose.rotation == b.startPose.rotation;
}

TEST(TrackBuilder, SameDataGivesTheSameTrackBitForBit) {
    const LevelData level = shippedLevel(7);
    const TrackData first = buildTrack(level);
    (void)buildTrack(shippedLevel(12));  // no state carried from one build to the next
    const TrackData second = buildTrack(level);
    EXPECT_TRUE(sameTrack(first, second));
}

TEST(TrackBuilder, TheSeedShapesTheTrack) {
    LevelData level = shippedLevel(7);
    const TrackData& original = shippedTrack(7);
    level.seed += 1;
    const TrackData other = buildTrack(level);
    EXPECT_FALSE(sameTrack(original, other));
    // sameTrack would also report one moved volume, so this checks that the road itself runs
    // elsewhere, 300 samples along.
    EXPECT_NE(original.road[300].position, other.road[300].position);
    checkTrack(other, level);
}

TEST(TrackBuilder, FallbackLayoutKeepsEveryRule) {
    TrackSettings settings;
    // With no attempts allowed the planner can't find a layout of its own; the check for 0 below
    // confirms the fallback was taken.
    settings.layout.maxAttempts = 0;
    for (int index : {0, levelCount - 1}) {
        SCOPED_TRACE("level " + std::to_string(index));
        const LevelData level = shippedLevel(index);
        const TrackData track = buildTrack(level, settings);
        EXPECT_EQ(track.layoutAttempts, 0);
        checkTrack(track, level);
    }
}

// Data at the edges of what the parser accepts still builds a track that keeps the rules.
TEST(TrackBuilder, ExtremeDataStillBuildsAGoodTrack) {
    struct Case {
        const char* name;
        void (*change)(LevelData&);
    };
    const Case cases[] = {
        {"shortest road",
         [](LevelData& d) {
             d.checkpoints = 2;
             d.drops = 2;
             d.deepEdges = 1;
             d.coinRows = 2;
             d.coinsPerRow = 3;
             d.stars = d.magnets = d.fuelCans = 2;
             // Rounded up because the field is a whole number: rounding down could leave the road
             // shorter than the hazards need. The arguments repeat counts set above and change
             // with them.
             d.roadLength = static_cast<int>(std::ceil(rules::hazardRoadNeeded(2, 1, 2)));
         }},
        {"tightest and windiest",
         [](LevelData& d) {
             d.minTurnRadius = 25;
             d.curviness = 1;
         }},
        {"widest bends",
         [](LevelData& d) {
             d.minTurnRadius = 200;
             d.curviness = 1;
             d.roadLength = 1500;
         }},
        {"flat and level",
         [](LevelData& d) {
             d.maxSlopeDegrees = 0;
             d.mountainHeight = 0;
         }},
        {"steep high mountains",
         [](LevelData& d) {
             d.maxSlopeDegrees = 20;
             d.mountainHeight = 400;
         }},
        {"deepest hazards",
         [](LevelData& d) {
             d.dropDepth = 60;
             d.edgeDepth = 150;
             d.roadWidth = 16;
         }},
        {"crowded",
         [](LevelData& d) {
             // The long road is what makes the counts below acceptable: with 1000 m, 20 drops or
             // 80 coin rows are refused.
             d.roadLength = 8000;
             d.checkpoints = 30;
             d.drops = 20;
             d.deepEdges = 12;
             d.coinRows = 80;
             d.coinsPerRow = 12;
             d.stars = 20;
             d.magnets = 20;
             d.fuelCans = 40;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData level = shippedLevel(5);
        c.change(level);
        // Guards the case itself: values that validation would refuse say nothing about the
        // builder.
        ASSERT_EQ(validateLevelData(level), "");
        checkTrack(buildTrack(level), level);
    }
}

}  // namespace
}  // namespace rl::content
