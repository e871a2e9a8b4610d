/*
 * Checks the estimated speed and time of a drive against values worked out by hand. Each test lays
 * out a road from straight, bent or sloping pieces, runs the estimate over a stretch of it and
 * asks for speed, time or distance at chosen places.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "content/track/run_estimate.h"

namespace rl::content {
namespace {

struct Piece {
    float length;     // metres
    float curvature;  // 1/m, positive to the left
    float grade;      // rise over run
};

// A road made of pieces, sampled every 2 m as the generator samples it.
std::vector<RoadSample> makeRoad(const std::vector<Piece>& pieces) {
    std::vector<RoadSample> road;
    glm::vec3 p(0.0f);
    float heading = 0.0f;
    float distance = 0.0f;
    road.push_back({p, {0, 0, 1}, 10.0f, 0.0f});
    for (const Piece& piece : pieces)
        for (float s = 0.0f; s < piece.length - 1e-3f; s += 2.0f) {
            // The rise comes on top of 2 m of horizontal travel, so on a 10% grade a step is about
            // 2.01 m long and distance grows a little faster than s.
            const glm::vec3 step(2.0f * std::sin(heading), 2.0f * piece.grade, 2.0f * std::cos(heading));
            p += step;
            heading += piece.curvature * 2.0f;
            distance += glm::length(step);
            road.push_back({p, glm::normalize(step), 10.0f, distance});
        }
    return road;
}

TEST(RunEstimate, FlatStraightRoadIsAccelerationThenTopSpeed) {
    const auto road = makeRoad({{1000.0f, 0.0f, 0.0f}});
    const RunEstimate run(road, 0.0f, 1000.0f);
    // 7.2 s to reach 18 m/s over 64.8 m, then 935.2 m at 18 m/s.
    EXPECT_NEAR(run.seconds(), 7.2f + 935.2f / 18.0f, 0.3f);
    EXPECT_NEAR(run.speedAt(500.0f), 18.0f, 1e-3f);
    EXPECT_NEAR(run.distanceAt(run.timeAt(640.0f)), 640.0f, 0.01f);
}

TEST(RunEstimate, ClimbsAndBendsAreSlower) {
    const DriveModel model;
    struct Case {
        const char* name;
        Piece piece;
        float expectedSpeed;  // in the middle of the piece
    };
    // Sine of the slope angle for a rise of 0.1, about 0.0995, which sets the share of gravity to
    // climb against.
    const float sine = 0.1f / std::sqrt(1.01f);
    const Case cases[] = {
        {"10% climb", {600.0f, 0.0f, 0.1f}, model.powerPerMass / (9.81f * (sine + model.rolling))},
        {"30 m bend", {600.0f, 1.0f / 30.0f, 0.0f}, std::sqrt(model.lateralGrip * 30.0f)},
        {"descent", {600.0f, 0.0f, -0.1f}, model.topSpeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto road = makeRoad({{200.0f, 0.0f, 0.0f}, c.piece, {200.0f, 0.0f, 0.0f}});
        const RunEstimate run(road, 0.0f, road.back().distance);
        // These are sample numbers at 2 m each: 100 for the first straight and 150 more, so sample
        // 250 lies 300 m into the 600 m piece.
        const float middle = road[200 / 2 + 300 / 2].distance;
        EXPECT_NEAR(run.speedAt(middle), c.expectedSpeed, 0.05f * c.expectedSpeed);
    }
}

TEST(RunEstimate, BrakesBeforeABendRatherThanInIt) {
    const auto road = makeRoad({{400.0f, 0.0f, 0.0f}, {100.0f, 1.0f / 25.0f, 0.0f}});
    const RunEstimate run(road, 0.0f, road.back().distance);
    const float bendSpeed = std::sqrt(DriveModel{}.lateralGrip * 25.0f);
    EXPECT_LE(run.speedAt(402.0f), bendSpeed + 0.1f);
    EXPECT_LT(run.speedAt(390.0f), 18.0f) << "no braking before the bend";
    EXPECT_NEAR(run.speedAt(300.0f), 18.0f, 1e-3f);
}

TEST(RunEstimate, StartsFromRestPartWayAlong) {
    const auto road = makeRoad({{500.0f, 0.0f, 0.0f}});
    const RunEstimate run(road, 100.0f, 300.0f);
    EXPECT_EQ(run.timeAt(100.0f), 0.0f);
    // 64.8 m are spent speeding up, which leaves 135.2 m at 18 m/s: about 14.7 s in all.
    EXPECT_NEAR(run.seconds(), 7.2f + (200.0f - 64.8f) / 18.0f, 0.3f);
    EXPECT_EQ(run.timeAt(400.0f), run.seconds()) << "clamped to the run";
}

}  // namespace
}  // namespace rl::content
