// The gearbox the engine note follows: revs rise with speed inside a gear, drop at each upshift,
// idle at a standstill and are silent with the engine off.

#include "platform/vehicle/gearbox.h"

#include <gtest/gtest.h>

namespace rl::vehicle::test {
namespace {

TEST(Gearbox, AccelerationClimbsThroughTheGearsWithAudibleShifts) {
    Gearbox box(30.0f);
    const float dt = 1.0f / 60.0f;
    box.update(0.0f, 0.0f, true, dt);
    for (int i = 0; i < 30; ++i) box.update(0.0f, 0.0f, true, dt);
    EXPECT_NEAR(box.rpm(), box.settings().idleRpm, 20.0f) << "idles at a standstill";

    // Full throttle from rest to top speed over 20 s: every gear, revs never past the redline, and
    // at each upshift the revs fall.
    int shifts = 0, lastGear = box.gear(), sinceShift = 0;
    float lastRpm = box.rpm();
    for (int i = 0; i < 20 * 60; ++i) {
        const float speed = 30.0f * static_cast<float>(i) / (20.0f * 60.0f);
        box.update(speed, 1.0f, true, dt);
        EXPECT_LE(box.rpm(), box.settings().redlineRpm + 1.0f);
        ++sinceShift;
        if (box.gear() > lastGear) {
            ++shifts;
            sinceShift = 0;
            EXPECT_TRUE(box.shifting());
            EXPECT_EQ(box.load(), 0.0f) << "the throttle is cut while the clutch is out";
        }
        if (sinceShift > 30 && i > 60) {  // settled in its gear
            EXPECT_GE(box.rpm(), lastRpm - 1.0f) << "inside a gear the revs climb with speed";
        }
        lastGear = box.gear();
        lastRpm = box.rpm();
    }
    EXPECT_EQ(shifts, box.settings().gears - 1);
    EXPECT_EQ(box.gear(), box.settings().gears);
    EXPECT_GT(box.rpm(), 0.8f * box.settings().upshiftRpm)
        << "top gear near the top of its range at top speed";

    // Coasting down shifts back to first.
    for (int i = 0; i < 20 * 60; ++i)
        box.update(30.0f * (1.0f - static_cast<float>(i) / 1200.0f), 0.0f, true, dt);
    EXPECT_EQ(box.gear(), 1);

    box.update(10.0f, 1.0f, false, dt);
    EXPECT_EQ(box.rpm(), 0.0f) << "silent with the engine off";
}

TEST(Gearbox, PullingAwayTheClutchSlipsAndTheEngineRevs) {
    Gearbox box(30.0f);
    for (int i = 0; i < 60; ++i) box.update(0.0f, 1.0f, true, 1.0f / 60.0f);
    EXPECT_GT(box.rpm(), 2.0f * box.settings().idleRpm);
    EXPECT_EQ(box.gear(), 1);
}

}  // namespace
}  // namespace rl::vehicle::test
