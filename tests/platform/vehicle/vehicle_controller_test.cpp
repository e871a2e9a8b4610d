/*
 * Exercises one vehicle on flat ground through its controller: engine state, fuel, input gating,
 * and how its physics body follows the object when frozen, teleported, hidden or destroyed.
 * VehicleScene builds a new world for each test and lets the vehicle settle for a second, so a
 * test begins with it at rest on its wheels. Time passes only through frames, seconds and drive,
 * in steps of 1/60 s, so a check with none of these before it sees the immediate effect of a call.
 * An input stays in force until another replaces it, which is why some tests clear the throttle
 * after drive.
 */
#include "vehicle_test_scene.h"

namespace rl::vehicle::test {
namespace {

using VehicleControllerTest = VehicleScene;

TEST_F(VehicleControllerTest, StandsOnItsWheelsAsThePlayerVehicle) {
    EXPECT_EQ(registry.playerVehicle(), vehicle) << "shown with no player vehicle: it registers itself";
    ASSERT_NE(vehicle->body(), nullptr);
    EXPECT_EQ(vehicle->body()->wheelsInContact(), 4);
    // The rigid body component and the controller share a single physics body, so changes made
    // through either one act on the same chassis.
    EXPECT_EQ(vehicle->rigidBody()->body(), vehicle->body()->bodyId());
    EXPECT_NEAR(vehicle->speed(), 0.0f, 0.01f);
    // The object follows the chassis.
    EXPECT_NEAR(car().position().y, vehicle->body()->pose().position.y, 1e-5f);
    // It was placed at 1.2 and has sunk onto its wheels during the fixture's settling second.
    EXPECT_LT(car().position().y, 1.2f);
    // A second vehicle shown while the first is live stays unregistered.
    makeVehicle("Other", {10.0f, 1.2f, 0.0f});
    EXPECT_EQ(registry.playerVehicle(), vehicle);
}

TEST_F(VehicleControllerTest, OrdinaryStartTakesItsTimeAndInstantStartDoesNot) {
    // At 60 frames a second 1.2 s is 72 frames: the first wait ends at frame 66, still starting,
    // and the second at frame 75, running.
    vehicle->engineStartSeconds = 1.2;
    vehicle->startEngine();
    EXPECT_TRUE(vehicle->engineStarting());
    EXPECT_TRUE(vehicle->engineOn());
    EXPECT_FALSE(vehicle->engineRunning());
    seconds(1.1);
    EXPECT_FALSE(vehicle->engineRunning());
    seconds(0.15);
    EXPECT_TRUE(vehicle->engineRunning());

    vehicle->killEngine();
    // At half speed 2.2 real seconds count as 1.1 s of the start, and the further 0.3 s bring it
    // to 1.25 s, just past 1.2.
    engine.setTimeScale(0.5f);  // scaled time: twice as long in real seconds
    vehicle->startEngine();
    seconds(2.2);
    EXPECT_FALSE(vehicle->engineRunning());
    seconds(0.3);
    EXPECT_TRUE(vehicle->engineRunning());
    engine.setTimeScale(1.0f);

    vehicle->killEngine();
    vehicle->startEngineInstant();
    EXPECT_TRUE(vehicle->engineRunning());
}

TEST_F(VehicleControllerTest, KillAndToggle) {
    struct Case {
        const char* name;
        void (*before)(VehicleController&);
        bool onAfterToggle;
    };
    const Case cases[] = {
        {"off", [](VehicleController& v) { v.killEngine(); }, true},
        {"starting", [](VehicleController& v) { v.startEngine(); }, false},
        {"running", [](VehicleController& v) { v.startEngineInstant(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one vehicle and the first leaves its engine on, so each begins again
        // from off.
        vehicle->killEngine();
        c.before(*vehicle);
        vehicle->toggleEngine();
        EXPECT_EQ(vehicle->engineOn(), c.onAfterToggle);
        // A toggle that turns it on is an ordinary start.
        if (c.onAfterToggle) {
            EXPECT_TRUE(vehicle->engineStarting());
        }
    }
    vehicle->startEngineInstant();
    vehicle->killEngine();
    EXPECT_FALSE(vehicle->engineOn());
}

// Burn over 2 s: idle 0.25/s while on, 0.75/s more at full throttle, only while consumption is on.
TEST_F(VehicleControllerTest, FuelBurnsWithTimeAndThrottleOnlyWhileOnAndConsuming) {
    struct Case {
        const char* name;
        bool consuming;
        int engine;  // 0 off, 1 starting, 2 running
        float throttle;
        bool control;
        // Fuel used in 2 s; at half throttle that is (0.25 + 0.75 * 0.5) * 2 = 1.25.
        float burnt;
    };
    const Case cases[] = {
        {"running, idle", true, 2, 0.0f, true, 0.5f},
        {"running, full throttle", true, 2, 1.0f, true, 2.0f},
        {"running, half throttle", true, 2, 0.5f, true, 1.25f},
        {"starting, idle", true, 1, 0.0f, true, 0.5f},
        {"off", true, 0, 1.0f, true, 0.0f},
        {"consumption off", false, 2, 1.0f, true, 0.0f},
        {"no control: throttle does not reach it", true, 2, 1.0f, false, 0.5f},
    };
    EXPECT_FLOAT_EQ(vehicle->fuel(), 100.0f) << "the tank starts full";
    EXPECT_FLOAT_EQ(vehicle->capacity(), 100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vehicle->setFuel(50.0f);
        vehicle->setFuelConsumption(c.consuming);
        vehicle->canControl = c.control;
        // Far longer than the 2 s measured, so the starting case never turns into a running one
        // midway.
        vehicle->engineStartSeconds = 100.0;
        vehicle->killEngine();
        if (c.engine == 1) vehicle->startEngine();
        if (c.engine == 2) vehicle->startEngineInstant();
        VehicleInput input;
        input.throttle = c.throttle;
        vehicle->setInput(input);
        seconds(2.0);
        // The tolerance is a little over one frame's burn at full throttle, 1/60 = 0.017.
        EXPECT_NEAR(50.0f - vehicle->fuel(), c.burnt, 0.02f);
    }
}

TEST_F(VehicleControllerTest, EmptyTankKillsTheEngine) {
    vehicle->setFuelConsumption(true);
    // At the idle rate of 0.25/s this lasts 1.2 s: 0.175 is left at the first check, and the tank
    // is dry before the second at 1.5 s.
    vehicle->setFuel(0.3f);
    vehicle->startEngineInstant();
    seconds(0.5);
    EXPECT_TRUE(vehicle->engineRunning());
    seconds(1.0);
    EXPECT_FALSE(vehicle->engineOn());
    EXPECT_FLOAT_EQ(vehicle->fuel(), 0.0f);
    // A refill starts it again.
    vehicle->setFuel(vehicle->capacity());
    vehicle->startEngineInstant();
    seconds(0.5);
    EXPECT_TRUE(vehicle->engineRunning());
}

TEST_F(VehicleControllerTest, NoInputReachesItWhileControlIsOff) {
    vehicle->canControl = false;
    vehicle->startEngineInstant();
    VehicleInput input;
    input.throttle = 1.0f;
    vehicle->setInput(input);
    const Vec3 start = car().position();
    seconds(2.0);
    EXPECT_LT(glm::length(car().position() - start), 0.05f);
    // The controller keeps the requested throttle to itself and hands the body zero.
    EXPECT_FLOAT_EQ(vehicle->body()->input().throttle, 0.0f);
    // No new setInput is needed: the throttle requested while control was off now takes effect.
    vehicle->canControl = true;
    seconds(2.0);
    EXPECT_GT(vehicle->speed(), 5.0f);
    EXPECT_GT(car().position().z - start.z, 5.0f) << "forward is +z";
    // Control taken away while moving: it coasts, slowing down.
    vehicle->canControl = false;
    const float moving = vehicle->speed();
    seconds(1.0);
    EXPECT_LT(vehicle->speed(), moving);
    EXPECT_GT(vehicle->speed(), 0.5f * moving) << "coasting, not braking hard";
}

TEST_F(VehicleControllerTest, KinematicFreezesItInPlaceAndReleaseStartsFromRest) {
    drive(2.0);
    ASSERT_GT(vehicle->speed(), 5.0f);
    vehicle->rigidBody()->setKinematic(true);
    const Vec3 frozen = car().position();
    seconds(1.0);
    EXPECT_EQ(car().position(), frozen);
    EXPECT_TRUE(vehicle->body()->isKinematic());
    // Clears the throttle left by drive, which would otherwise push the vehicle off again on
    // release.
    vehicle->setInput(VehicleInput{});
    vehicle->rigidBody()->setKinematic(false);
    frames(1);
    EXPECT_LT(std::abs(vehicle->speed()), 0.5f) << "from rest";
}

TEST_F(VehicleControllerTest, TeleportMovesBodyAndObjectAtRest) {
    drive(2.0);
    // A quarter turn about y takes forward from +z to +x, the direction checked at the end.
    const Quat facing = angleAxis(90.0f, {0.0f, 1.0f, 0.0f});
    vehicle->teleport({40.0f, 1.2f, -30.0f}, facing);
    // Object and body are both compared before any frame runs, so teleport itself has to move the
    // two together.
    EXPECT_EQ(car().position(), Vec3(40.0f, 1.2f, -30.0f));
    EXPECT_NEAR(vehicle->body()->pose().position.x, 40.0f, 1e-4f);
    EXPECT_NEAR(vehicle->speed(), 0.0f, 1e-4f);
    // Without this, drive's full throttle would carry it away from the spot during the next
    // second.
    vehicle->setInput(VehicleInput{});
    seconds(1.0);
    EXPECT_NEAR(car().position().x, 40.0f, 0.1f);
    EXPECT_NEAR(car().position().z, -30.0f, 0.1f);
    EXPECT_GT(glm::dot(car().forward(), Vec3(1.0f, 0.0f, 0.0f)), 0.99f);
}

TEST_F(VehicleControllerTest, HiddenItLeavesTheWorldAndComesBackAtItsObjectsPose) {
    drive(1.0);
    car().setActive(false);
    frames(2);
    EXPECT_FALSE(physics.world().colliderEnabled(vehicle->body()->bodyId()));
    // Nothing of it is in the way while hidden.
    EXPECT_EQ(physics.raycast(car().position() + Vec3(0, 5, 0), car().position() - Vec3(0, 5, 0)), ground);
    const Vec3 frozen = vehicle->body()->pose().position;
    seconds(1.0);
    EXPECT_EQ(vehicle->body()->pose().position, frozen) << "it does not fall while hidden";
    // Only the object is moved here; the body takes over this pose when the object is shown,
    // before a frame has run.
    car().setPosition({-20.0f, 1.2f, 15.0f});
    car().setActive(true);
    EXPECT_NEAR(vehicle->body()->pose().position.x, -20.0f, 1e-4f);
    seconds(1.0);
    EXPECT_TRUE(physics.world().colliderEnabled(vehicle->body()->bodyId()));
    // The vehicle still faces +z, so driving on would change z and leave x alone.
    EXPECT_NEAR(car().position().x, -20.0f, 0.1f);
    EXPECT_EQ(vehicle->body()->wheelsInContact(), 4);
}

TEST_F(VehicleControllerTest, DestroyedItsBodyLeavesTheWorld) {
    const std::size_t before = physics.world().bodyCount();
    // From here on the fixture's vehicle pointer refers to a destroyed component, so neither it
    // nor car() may be used again.
    engine.destroy(car());
    frames(1);
    EXPECT_EQ(physics.world().bodyCount(), before - 1);
    EXPECT_EQ(registry.playerVehicle(), nullptr);
}

}  // namespace
}  // namespace rl::vehicle::test
