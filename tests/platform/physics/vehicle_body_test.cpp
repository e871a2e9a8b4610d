/*
 * Steps vehicles through simulated worlds and checks how they settle, drive, brake, steer, climb,
 * cross triggers, freeze, teleport and end their lives. The fixture lets one vehicle settle on
 * flat ground before each test body; tests that need a slope, or a run for a particular tuning,
 * build their own world and vehicle. Input stays in force until it is replaced, so a test sets it
 * once and then steps the world. The parameterised tests repeat the performance checks for tunings
 * 0 to 4.
 */
#include "platform/physics/vehicle_body.h"

#include "platform/physics/physics_world.h"

#include "content/vehicles/vehicle_catalogue.h"
#include "physics_test_scenes.h"

#include <cmath>

#include <gtest/gtest.h>

namespace rl::physics {
namespace {

// The showroom's own vehicles: the tunings every test drives.
using content::vehicleTuning;
using content::vehicleTuningCount;

using test::forwardOf;
using test::stepFor;
using test::stepLength;
using test::upOf;

// Heading in radians about y, from -pi to pi: 0 when facing +z, a quarter turn (about 1.57) when
// facing +x.
float yawOf(const Pose& pose) {
    const glm::vec3 f = forwardOf(pose);
    return std::atan2(f.x, f.z);
}

// A vehicle settled on flat ground, facing +z.
struct VehicleTest : ::testing::Test {
    // Declared before the vehicle because makeVehicle needs it already built, and so that the
    // vehicle is destroyed first.
    PhysicsWorld world;
    VehicleBody vehicle{makeVehicle(2)};

    VehicleBody makeVehicle(int tuning, glm::vec3 at = {0, 1.5f, 0}) {
        return VehicleBody(world, vehicleTuning(tuning), Pose{at}, 42);
    }

    // The vehicle already hangs at 1.5 m when the ground is added, but nothing has been stepped
    // yet, so it falls onto the ground during this second.
    void SetUp() override {
        test::addFlatGround(world);
        stepFor(world, 1.0f);
    }

    // Leaves the engine running at full throttle, so callers set their own input next. A failed
    // ASSERT_GE returns only from this helper: the calling test carries on.
    void driveUpTo(float speed, float maxSeconds = 20.0f) {
        vehicle.setEngineRunning(true);
        vehicle.setInput({.throttle = 1.0f});
        for (int i = 0; i < maxSeconds / stepLength && vehicle.speed() < speed; ++i) world.step(stepLength);
        ASSERT_GE(vehicle.speed(), speed);
    }
};

TEST_F(VehicleTest, RestsOnItsWheels) {
    EXPECT_EQ(vehicle.wheelsInContact(), 4);
    EXPECT_NEAR(upOf(vehicle.pose()).y, 1.0f, 1e-4f);
    EXPECT_LT(std::abs(vehicle.speed()), 0.01f);
    EXPECT_EQ(world.userData(vehicle.bodyId()), 42u);
    // The fixture never asks for this; the vehicle has to mark its own body as able to enter
    // triggers.
    EXPECT_TRUE(world.canEnterTriggers(vehicle.bodyId()));
    // Wheels stand on the ground around the chassis: 0 front left (+x), 1 front right, 2, 3 rear.
    const Pose body = vehicle.pose();
    for (int i = 0; i < VehicleBody::wheelCount; ++i) {
        SCOPED_TRACE(i);
        const Pose wheel = vehicle.wheelPose(i);
        EXPECT_NEAR(wheel.position.y, vehicle.tuning().wheelRadius, 0.02f);
        EXPECT_EQ(wheel.position.z > body.position.z, i < 2);
        EXPECT_EQ(wheel.position.x > body.position.x, i % 2 == 0);
    }
}

TEST_F(VehicleTest, ThrottleDrivesItForwardInAStraightLine) {
    const Pose start = vehicle.pose();
    vehicle.setEngineRunning(true);
    vehicle.setInput({.throttle = 1.0f});
    stepFor(world, 3.0f);
    const Pose now = vehicle.pose();
    EXPECT_GT(vehicle.speed(), 10.0f);
    EXPECT_GT(now.position.z - start.position.z, 15.0f);
    EXPECT_NEAR(now.position.x, start.position.x, 0.05f);
    // Speed is signed along the vehicle's nose, not the length of the velocity, which is why
    // reversing shows up as a negative value in other tests.
    EXPECT_NEAR(vehicle.speed(), glm::dot(world.linearVelocity(vehicle.bodyId()), forwardOf(now)), 1e-4f);
    EXPECT_EQ(vehicle.wheelsInContact(), 4);
}

TEST_F(VehicleTest, EngineOffGivesNoDrive) {
    vehicle.setEngineRunning(false);
    vehicle.setInput({.throttle = 1.0f, .boost = true});
    const Pose start = vehicle.pose();
    stepFor(world, 3.0f);
    EXPECT_LT(glm::length(vehicle.pose().position - start.position), 0.02f);
    EXPECT_LT(std::abs(vehicle.speed()), 0.02f);
    // Nor does the brake pedal reverse it.
    vehicle.setInput({.brake = 1.0f});
    stepFor(world, 2.0f);
    EXPECT_LT(glm::length(vehicle.pose().position - start.position), 0.02f);
}

TEST_F(VehicleTest, BrakeStopsItMuchSoonerThanCoasting) {
    driveUpTo(20.0f);
    // The strongest deceleration the tuning allows. Stopping from 20 m/s should take about 20 /
    // decel seconds; with a decel of 10 the bounds below would be 1.67 s and 2.5 s.
    const float decel = vehicle.tuning().maxBrakeForce / vehicle.tuning().mass;
    vehicle.setInput({.brake = 1.0f});
    float seconds = 0.0f;
    // Ends just above zero because the same pedal goes on to reverse the vehicle; the 30 s limit
    // keeps a vehicle that never slows from looping for ever.
    while (vehicle.speed() > 0.5f && seconds < 30.0f) {
        world.step(stepLength);
        seconds += stepLength;
    }
    EXPECT_LT(seconds, 20.0f / (0.8f * decel));
    EXPECT_GT(seconds, 20.0f / (1.2f * decel));  // no harder than the tuning says
    // Held at a standstill, the brake pedal reverses.
    stepFor(world, 3.0f);
    EXPECT_LT(vehicle.speed(), -2.0f);
    EXPECT_GE(vehicle.speed(), -vehicle.tuning().reverseTopSpeed - 0.1f);
}

TEST_F(VehicleTest, CoastingSlowsGentlyAndHandbrakeHolds) {
    driveUpTo(15.0f);
    vehicle.setInput({});
    stepFor(world, 2.0f);
    EXPECT_GT(vehicle.speed(), 11.0f);
    EXPECT_LT(vehicle.speed(), 15.0f);
    // Full throttle is held on purpose: the handbrake has to win against the engine, not merely
    // stop a coasting vehicle.
    vehicle.setInput({.throttle = 1.0f, .handbrake = true});
    stepFor(world, 5.0f);
    EXPECT_LT(std::abs(vehicle.speed()), 0.05f);
    EXPECT_GT(upOf(vehicle.pose()).y, 0.95f);
}

TEST_F(VehicleTest, SteerTurnsItTheWayAsked) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        vehicle.setPose(Pose{{0, 1.5f, 0}});
        stepFor(world, 0.5f);
        vehicle.setEngineRunning(true);
        vehicle.setInput({.throttle = 0.6f, .steer = steer});
        stepFor(world, 3.0f);
        const Pose now = vehicle.pose();
        // Right is -x for a vehicle facing +z (y up, right-handed): turning right lowers the yaw.
        EXPECT_LT(steer * yawOf(now), -0.5f);
        // Multiplying by steer lets one bound serve both directions: x must be below -2 for steer
        // 1 and above 2 for steer -1.
        EXPECT_LT(steer * now.position.x, -2.0f);
        EXPECT_GT(upOf(now).y, 0.9f);
    }
}

TEST_F(VehicleTest, FrontWheelsShowTheSteering) {
    vehicle.setInput({.steer = 1.0f});
    // A single step is enough: at a standstill the front wheels must show practically the whole
    // steering angle at once.
    world.step(stepLength);
    const float front = yawOf(vehicle.wheelPose(0));
    const float rear = yawOf(vehicle.wheelPose(2));
    EXPECT_NEAR(front, -vehicle.tuning().maxSteerAngle, 0.02f);
    EXPECT_NEAR(rear, 0.0f, 1e-3f);
}

TEST_F(VehicleTest, ClimbsATwelveDegreeRoad) {
    // A world of its own, as the fixture's has flat ground. The climb counts once the body's
    // centre is higher than the height addRamp returns.
    PhysicsWorld hill;
    const float top = test::addRamp(hill, 12.0f, 20.0f, 60.0f);
    VehicleBody weakest(hill, vehicleTuning(0), Pose{{0, 1.5f, -12}}, 0);
    stepFor(hill, 1.0f);
    weakest.setEngineRunning(true);
    weakest.setInput({.throttle = 1.0f});
    stepFor(hill, 20.0f);
    EXPECT_GT(weakest.pose().position.y, top);
    EXPECT_GT(upOf(weakest.pose()).y, 0.9f);
}

TEST_F(VehicleTest, TriggerUnderTheWheelsIsDrivenThrough) {
    // A pad 10 m long and half a metre tall on the road: the wheels' rays reach its top before the
    // ground, the chassis passes through its upper part.
    const BodyId gate = world.addTrigger(Shape::box({6, 0.375f, 5}), Pose{{0, 0.125f, 40}}, 7);
    // Has to reach 10 m/s before the pad, which starts at z = 35: entries from the steps taken in
    // here are not collected, and the single one expected below would be missing.
    driveUpTo(10.0f);
    vehicle.setInput({.throttle = 0.3f});
    std::vector<TriggerEntry> entries;
    int stepsInside = 0;
    float slowest = vehicle.speed();
    for (int i = 0; i < 300; ++i) {
        world.step(stepLength);
        entries.insert(entries.end(), world.entries().begin(), world.entries().end());
        const float z = vehicle.pose().position.z;
        // One metre inside either end of the pad, which spans z = 35 to 45, leaving out the steps
        // where only part of the vehicle is over it.
        if (z > 36 && z < 44) {
            ++stepsInside;
            EXPECT_EQ(vehicle.wheelsInContact(), 4) << "at z " << z;
            slowest = std::min(slowest, vehicle.speed());
        }
    }
    // Guards the checks inside the loop, which would pass unnoticed if the vehicle never came over
    // the pad.
    EXPECT_GT(stepsInside, 10);
    EXPECT_GT(slowest, 9.0f);
    EXPECT_GT(vehicle.pose().position.z, 60.0f);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (TriggerEntry{gate, vehicle.bodyId()}));
}

TEST_F(VehicleTest, FrozenVehicleHoldsStillAndRestartsFromRest) {
    driveUpTo(12.0f);
    vehicle.setKinematic(true);
    EXPECT_TRUE(vehicle.isKinematic());
    EXPECT_TRUE(world.isKinematic(vehicle.bodyId()));
    const Pose frozen = vehicle.pose();
    stepFor(world, 2.0f);  // throttle still held
    EXPECT_EQ(vehicle.pose().position, frozen.position);
    EXPECT_EQ(vehicle.speed(), 0.0f);

    // The throttle is released before unfreezing, so that any movement in the next second would
    // come from speed kept over the freeze and not from the engine.
    vehicle.setInput({});
    vehicle.setKinematic(false);
    EXPECT_EQ(vehicle.speed(), 0.0f);
    stepFor(world, 1.0f);
    EXPECT_LT(glm::length(vehicle.pose().position - frozen.position), 0.1f);
    EXPECT_EQ(vehicle.wheelsInContact(), 4);
    vehicle.setInput({.throttle = 1.0f});
    stepFor(world, 1.0f);
    EXPECT_GT(vehicle.speed(), 2.0f);
}

TEST_F(VehicleTest, TeleportPlacesItAtRest) {
    driveUpTo(15.0f);
    // A quarter turn about y takes the +z nose to +x, hence the forward x of 1 expected at the
    // end.
    const glm::quat west = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    vehicle.setPose(Pose{{100, 1.2f, -50}, west});
    // Read before any step: the teleport itself must clear the speed and place the body exactly,
    // without waiting for the simulation.
    EXPECT_EQ(vehicle.speed(), 0.0f);
    EXPECT_EQ(world.linearVelocity(vehicle.bodyId()), glm::vec3(0.0f));
    EXPECT_EQ(vehicle.pose().position, glm::vec3(100, 1.2f, -50));
    vehicle.setInput({});
    stepFor(world, 2.0f);
    EXPECT_NEAR(vehicle.pose().position.x, 100.0f, 0.1f);
    EXPECT_NEAR(vehicle.pose().position.z, -50.0f, 0.1f);
    EXPECT_NEAR(forwardOf(vehicle.pose()).x, 1.0f, 1e-3f);
    EXPECT_EQ(vehicle.wheelsInContact(), 4);
}

TEST_F(VehicleTest, DestroyedVehicleLeavesTheWorldAndWorldMayGoFirst) {
    const BodyId id = vehicle.bodyId();
    // A vehicle's body belongs to the vehicle, so the world refuses to remove it directly.
    EXPECT_THROW(world.removeBody(id), std::invalid_argument);
    {
        // Moving hands the body over and leaves the source unusable. The body leaves the world
        // when the new owner goes out of scope at the end of this block.
        VehicleBody gone = std::move(vehicle);
        EXPECT_THROW((void)vehicle.speed(), std::logic_error);
    }
    EXPECT_FALSE(world.contains(id));

    auto other = std::make_unique<PhysicsWorld>();
    VehicleBody orphan(*other, vehicleTuning(0), Pose{}, 0);
    // The vehicle outlives its world here. Using it must throw, and its destructor still runs at
    // the end of the test with no world left.
    other.reset();
    EXPECT_THROW((void)orphan.pose(), std::logic_error);
}

class VehicleTuningTest : public ::testing::TestWithParam<int> {};

// Top speed on the flat, from rest with the throttle held.
float topSpeedOf(int index) {
    PhysicsWorld world;
    test::addFlatGround(world, 260);
    VehicleBody v(world, vehicleTuning(index), Pose{{0, 1.5f, -1200}}, 0);
    stepFor(world, 0.5f);
    v.setEngineRunning(true);
    v.setInput({.throttle = 1.0f});
    // Keeps the highest speed seen in any step, so a dip at the end of the 30 s does not lower the
    // result.
    float best = 0.0f;
    for (int i = 0; i < 30.0f / stepLength; ++i) {
        world.step(stepLength);
        best = std::max(best, v.speed());
    }
    return best;
}

TEST_P(VehicleTuningTest, ReachesItsTopSpeedAndBeatsTheOneBefore) {
    const int index = GetParam();
    const float top = topSpeedOf(index);
    EXPECT_GT(top, 0.95f * vehicleTuning(index).topSpeed);
    EXPECT_LT(top, 1.01f * vehicleTuning(index).topSpeed);
    if (index > 0) {
        // Tunings are ordered by speed: each must beat the one before by more than 2 m/s as
        // measured, which means driving the slower one again from rest.
        EXPECT_GT(top, topSpeedOf(index - 1) + 2.0f);
    }
}

TEST_P(VehicleTuningTest, ClimbsAFifteenDegreeRoadFromRest) {
    PhysicsWorld hill;
    const float top = test::addRamp(hill, 15.0f, 10.0f, 50.0f);
    VehicleBody v(hill, vehicleTuning(GetParam()),
                  Pose{{0, 6.0f, 15}, glm::angleAxis(glm::radians(-15.0f), glm::vec3(1, 0, 0))}, 0);
    // The start pose is pitched by -15 degrees about x, which lifts the +z nose to match the
    // slope, so the vehicle settles on all its wheels' side instead of dropping in level.
    stepFor(hill, 1.0f);  // parked on the slope
    v.setEngineRunning(true);
    v.setInput({.throttle = 1.0f});
    stepFor(hill, 15.0f);
    EXPECT_GT(v.pose().position.y, top);
}

TEST_P(VehicleTuningTest, StaysUprightThroughFullLockAtTopSpeed) {
    PhysicsWorld world;
    test::addFlatGround(world);
    const VehicleTuning tuning = vehicleTuning(GetParam());
    VehicleBody v(world, tuning, Pose{{0, 1.5f, -900}}, 0);
    v.setEngineRunning(true);
    v.setInput({.throttle = 1.0f});
    // Stops at 95% of top speed, a level the top speed test shows each tuning exceeds, with 40 s
    // as the limit.
    for (int i = 0; i < 40.0f / stepLength && v.speed() < 0.95f * tuning.topSpeed; ++i)
        world.step(stepLength);
    // The y of the up vector is the cosine of the lean, so the 0.85 demanded below allows roughly
    // 32 degrees at the worst step.
    float lowestUp = 1.0f;
    // Hard right, then a flick to hard left.
    for (float steer : {1.0f, -1.0f}) {
        // The second pass follows straight on from the first with no settling between, so the
        // vehicle is still leaning one way when the steering is thrown to the other.
        v.setInput({.throttle = 1.0f, .steer = steer});
        for (int i = 0; i < 100; ++i) {
            world.step(stepLength);
            lowestUp = std::min(lowestUp, upOf(v.pose()).y);
        }
    }
    EXPECT_GT(lowestUp, 0.85f);
    EXPECT_EQ(v.wheelsInContact(), 4);
}

// The range excludes its end, giving indices 0 to 4; the count of 5 is asserted in the test below,
// and a new tuning needs both changed.
INSTANTIATE_TEST_SUITE_P(Showroom, VehicleTuningTest, ::testing::Range(0, 5));

TEST(VehicleTuningsTest, ChassisDiffersAndBoostBeatsTopSpeed) {
    ASSERT_EQ(vehicleTuningCount(), 5);
    for (int i = 0; i < 5; ++i) {
        // Compares each pair once, so no two tunings may share a chassis size.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(vehicleTuning(i).chassisHalfExtents, vehicleTuning(j).chassisHalfExtents);
    }
    EXPECT_THROW(vehicleTuning(5), std::out_of_range);
    EXPECT_THROW(vehicleTuning(-1), std::out_of_range);

    PhysicsWorld world;
    test::addFlatGround(world);
    VehicleBody v(world, vehicleTuning(0), Pose{{0, 1.5f, -900}}, 0);
    v.setEngineRunning(true);
    v.setInput({.throttle = 1.0f, .boost = true});
    stepFor(world, 30.0f);
    // Out of reach without boost, as the top speed test keeps every tuning below 1.01 times its
    // top speed.
    EXPECT_GT(v.speed(), 1.05f * vehicleTuning(0).topSpeed);
}

}  // namespace
}  // namespace rl::physics
