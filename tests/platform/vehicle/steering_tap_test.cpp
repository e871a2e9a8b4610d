// How the steering answers a driver: a short tap of a key at speed is a small correction, not a
// swerve off the road; a held key still turns as tightly as full lock; sticks are smooth.

#include "vehicle_test_scene.h"

#include <algorithm>

namespace rl::vehicle::test {
namespace {

// One drive on a fresh flat ground; several make a comparison.
class Drive : public VehicleScene {
public:
    void TestBody() override {}
    using VehicleScene::car;
    using VehicleScene::frames;
    using VehicleScene::vehicle;

    // Holds `speed` (m/s) with the pedals, the way a driver would.
    VehicleInput cruise(float speed) const {
        VehicleInput in;
        const float error = speed - vehicle->speed();
        in.throttle = std::clamp(error * 0.8f, 0.0f, 1.0f);
        in.brake = error < -0.5f ? std::clamp(-error * 0.3f, 0.0f, 1.0f) : 0.0f;
        return in;
    }

    // Metres moved sideways 1.5 s after a full-lock tap of the right arrow button, at `speed`.
    float sidewaysAfterTap(float speed, double tapSeconds, const SteeringResponse& response) {
        vehicle->steeringResponse = response;
        TouchControls& controls = addControls();
        controls.setEnabled(false);  // read by hand below, so that the pedals stay the cruise's
        vehicle->startEngineInstant();
        for (int i = 0; i < 12 * 60; ++i) {
            vehicle->setInput(cruise(speed));
            frames(1);
        }
        EXPECT_NEAR(vehicle->speed(), speed, 0.5f);
        const float x0 = car().position().x;
        const int tapFrames = static_cast<int>(std::lround(tapSeconds * 60.0));
        for (int i = 0; i < 90; ++i) {
            controls.rightButton->pressed = i < tapFrames;
            controls.readInputs();
            const VehicleInput buttons = vehicle->input();
            VehicleInput in = cruise(speed);
            in.steer = buttons.steer;
            vehicle->setInput(in, vehicle->steerKind());
            frames(1);
        }
        return std::fabs(car().position().x - x0);
    }
};

// How the arrow keys steered before the vehicle had a steering response: the buttons eased evenly
// to full lock in 0.15 s and back in 0.15 s. A 0.3 s tap then moved vehicle 2 sideways by 6.09 m
// at 15 m/s and 7.97 m at 25 m/s within 1.5 s; with the wheels at full lock at once, 4.59 m and
// 6.02 m.
constexpr SteeringResponse kEarlierKeys{
    .secondsToFullLock = 0.15f, .secondsToCentre = 0.15f, .softStart = 1.0f};

TEST(SteeringFeel, ATapAtSpeedMovesTheVehicleSidewaysAtMostHalfAsFarAsBefore) {
    for (float speed : {15.0f, 25.0f}) {
        SCOPED_TRACE(speed);
        const float before = Drive().sidewaysAfterTap(speed, 0.3, kEarlierKeys);
        const float now = Drive().sidewaysAfterTap(speed, 0.3, SteeringResponse{});
        EXPECT_GT(before, 3.0f) << "the earlier keys swerved: the comparison must see it";
        EXPECT_LE(now, 0.5f * before) << "before " << before << " m, now " << now << " m";
        RecordProperty("sideways_m_at_" + std::to_string(static_cast<int>(speed)), std::to_string(now));
        EXPECT_GT(now, 0.05f * before) << "a tap still corrects the line";
    }
}

// Held, the key reaches full lock: at walking pace the circle is as tight as full lock at once.
TEST(SteeringFeel, AHeldKeyTurnsAsTightlyAsFullLock) {
    auto heading = [](const GameObject& car) {
        const Vec3 f = car.rotation() * Vec3(0.0f, 0.0f, 1.0f);
        return std::atan2(f.x, f.z);
    };
    auto headingAfterHold = [&](bool instant) {
        Drive run;
        if (instant) run.vehicle->steeringResponse = {.secondsToFullLock = 0.0f, .secondsToCentre = 0.0f};
        run.vehicle->startEngineInstant();
        for (int i = 0; i < 3 * 60; ++i) {
            run.vehicle->setInput(run.cruise(5.0f));
            run.frames(1);
        }
        // Yaw rate over the last second of a 3 s hold: the circle the vehicle settles on.
        double yawStart = 0.0;
        for (int i = 0; i < 3 * 60; ++i) {
            VehicleInput in = run.cruise(5.0f);
            in.steer = 1.0f;
            run.vehicle->setInput(in, SteerKind::Digital);
            run.frames(1);
            if (i == 2 * 60 - 1) yawStart = heading(run.car());
        }
        return std::fabs(std::remainder(heading(run.car()) - yawStart, 2.0 * M_PI));
    };
    const double instant = headingAfterHold(true);
    const double held = headingAfterHold(false);
    EXPECT_GT(instant, 0.3);
    EXPECT_NEAR(held, instant, 0.05 * instant);
}

// The response itself: keys ease out with a soft start and centre faster; sticks are filtered and
// lose a small dead zone.
TEST(SteeringResponseTest, KeysEaseOutSoftlyAndCentreFasterSticksAreFiltered) {
    const SteeringResponse r;
    const float dt = 0.02f;
    float s = 0.0f;
    int stepsToLock = 0;
    while (s < 1.0f && stepsToLock < 100) {
        s = r.step(s, 1.0f, SteerKind::Digital, dt);
        ++stepsToLock;
        if (stepsToLock == 5) {
            EXPECT_LT(s, 0.15f) << "0.1 s into a press the wheels have barely turned";
        }
    }
    EXPECT_NEAR(stepsToLock * dt, r.secondsToFullLock, dt);
    int stepsToCentre = 0;
    while (s > 0.0f && stepsToCentre < 100) {
        s = r.step(s, 0.0f, SteerKind::Digital, dt);
        ++stepsToCentre;
    }
    EXPECT_LT(stepsToCentre, stepsToLock);
    EXPECT_EQ(s, 0.0f);
    // From full right to full left: through the centre, never beyond either lock.
    s = 1.0f;
    for (int i = 0; i < 40; ++i) {
        s = r.step(s, -1.0f, SteerKind::Digital, dt);
        EXPECT_GE(s, -1.0f);
        EXPECT_LE(s, 1.0f);
    }
    EXPECT_EQ(s, -1.0f);

    // A stick inside the dead zone does nothing; beyond it, the wheels follow within a few steps.
    EXPECT_EQ(r.step(0.0f, 0.04f, SteerKind::Analog, dt), 0.0f);
    float a = 0.0f;
    for (int i = 0; i < 10; ++i) a = r.step(a, 0.5f, SteerKind::Analog, dt);
    EXPECT_NEAR(a, (0.5f - r.analogDeadZone) / (1.0f - r.analogDeadZone), 0.01f);
    // Nothing unruly gets through.
    EXPECT_EQ(r.step(0.0f, std::nanf(""), SteerKind::Digital, dt), 0.0f);
    EXPECT_EQ(r.step(0.0f, 7.0f, SteerKind::Digital, 1.0f), 1.0f);
}

}  // namespace
}  // namespace rl::vehicle::test
