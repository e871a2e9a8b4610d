/*
 * Drives the test scene's vehicle with an Autopilot that acts through the touch controls, and
 * checks where the car goes, what is pressed and when it reverses. A test builds a path, hands it
 * to use() and then calls driveFor(), which has no pilot to run before that. In each frame the
 * pilot sets the controls first, the engine then runs, and the test's callback samples the result.
 */
#include "vehicle_test_scene.h"

#include "platform/vehicle/autopilot.h"

#include <memory>

namespace rl::vehicle::test {
namespace {

// A path every 2 m: `straight` metres along +z from the vehicle, then a left-hand quarter circle.
AutopilotPath bendPath(float straight, float radius) {
    AutopilotPath path;
    path.roadWidth = 10.0f;
    // Stops short of `straight`, since the arc's first point, at angle 0, is exactly (0, 0,
    // straight).
    for (float z = 0.0f; z < straight; z += 2.0f) path.points.emplace_back(0.0f, 0.0f, z);
    const Vec3 centre(radius, 0.0f, straight);
    // A step of 2 / radius radians is 2 m of arc. With radius 25 it is 0.08, so the last of 20
    // points lies at 1.52, just short of the quarter turn at 1.57; the final leg therefore starts
    // from that point.
    for (float a = 0.0f; a <= glm::half_pi<float>() + 1e-4f; a += 2.0f / radius)
        path.points.push_back(centre + Vec3(-radius * std::cos(a), 0.0f, radius * std::sin(a)));
    const Vec3 last = path.points.back();
    for (float x = 2.0f; x <= 200.0f; x += 2.0f) path.points.push_back(last + Vec3(x, 0.0f, 0.0f));
    return path;
}

class AutopilotTest : public VehicleScene {
protected:
    AutopilotTest() : controls(addControls()) {
        vehicle->canControl = true;
        vehicle->startEngineInstant();
    }
    void use(AutopilotPath path) { pilot = std::make_unique<Autopilot>(engine, std::move(path)); }
    // Frames with the driver at the wheel; `each` sees every frame.
    template <class F>
    void driveFor(double seconds, F each) {
        // Rounding keeps driveFor(1.0 / 60.0) at one frame, where a product just under 1 would be
        // cut to none.
        for (int i = 0; i < std::lround(seconds * 60.0); ++i) {
            pilot->drive(controls);
            frames(1);
            each();
        }
    }
    void driveFor(double seconds) {
        driveFor(seconds, [] {});
    }
    TouchControls& controls;
    std::unique_ptr<Autopilot> pilot;
};

TEST_F(AutopilotTest, FollowsTheRoadThroughABendUsingOnlyTheButtons) {
    const float radius = 25.0f;
    use(bendPath(80.0f, radius));
    float widest = 0.0f;
    bool steeredLeft = false;
    // inBend keeps a minimum, so it starts high; a car that never enters the bend leaves it at 100
    // and fails the comparison with `fastest`.
    float fastest = 0.0f, inBend = 100.0f;
    driveFor(16.0, [&] {
        const Vec3 p = car().position();
        steeredLeft = steeredLeft || controls.leftButton->pressed;
        if (p.z < 60.0f) fastest = std::max(fastest, vehicle->speed());
        // The arc's centre is (25, 0, 80). A car at (5, 0, 95) is 20 and 15 m from it along the
        // axes, so 25 m away and 0 off the arc.
        if (p.z > 80.0f && p.x < radius) {
            // In the bend: how far from its arc.
            widest = std::max(widest, std::abs(glm::length(Vec3(radius - p.x, 0.0f, p.z - 80.0f)) - radius));
            inBend = std::min(inBend, vehicle->speed());
        } else if (p.z <= 80.0f) {
            widest = std::max(widest, std::abs(p.x));
        }
    });
    EXPECT_GT(pilot->progress(), 150.0f);
    EXPECT_LT(widest, 2.5f) << "it keeps to the 10 m road";
    EXPECT_TRUE(steeredLeft);
    EXPECT_LT(inBend, fastest - 3.0f) << "it slows down for the bend";
    EXPECT_GT(car().position().x, radius + 20.0f) << "and goes on after it";
    EXPECT_NEAR(car().forward().x, 1.0f, 0.05f);
}

TEST_F(AutopilotTest, SteersWithTheWheelWhenThatIsTheControlType) {
    ControlSettings::controlType = 2;
    use(bendPath(30.0f, 20.0f));
    float most = 0.0f;
    driveFor(8.0, [&] {
        EXPECT_FALSE(controls.leftButton->pressed || controls.rightButton->pressed);
        most = std::min(most, controls.steeringWheel->angle);
    });
    EXPECT_TRUE(controls.steeringWheel->held);
    EXPECT_LT(most, -0.2f) << "left turns are negative";
    EXPECT_GT(car().position().x, 20.0f);
    pilot->release(controls);
    EXPECT_FALSE(controls.steeringWheel->held);
    EXPECT_FALSE(controls.gasButton->pressed);
}

TEST_F(AutopilotTest, LeavesTheControlsAloneWhileTheVehicleMayNotDrive) {
    use(bendPath(100.0f, 30.0f));
    driveFor(1.0);
    // Without this, the check that the gas is released could pass because it was never pressed.
    ASSERT_TRUE(controls.gasButton->pressed);
    struct Case {
        const char* name;
        void (*stop)(VehicleController&);
    };
    const Case cases[] = {
        {"no control", [](VehicleController& v) { v.canControl = false; }},
        {"engine off", [](VehicleController& v) { v.killEngine(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.stop(*vehicle);
        controls.handbrakeButton->pressed = true;  // as the finish sequence does
        driveFor(0.5);
        EXPECT_FALSE(controls.gasButton->pressed) << "what it pressed is released";
        EXPECT_TRUE(controls.handbrakeButton->pressed) << "what others pressed stays";
        controls.handbrakeButton->pressed = false;
        vehicle->canControl = true;
        vehicle->startEngineInstant();
        // Lets the pilot take the controls up again, so the next case starts with it driving.
        driveFor(0.2);
    }
}

TEST_F(AutopilotTest, BacksUpWhenStuckThenTriesAgain) {
    GameObject& wall = engine.createObject("Wall");
    wall.setPosition({0.0f, 1.0f, 14.0f});
    wall.addComponent<physics::ShapeCollider>(physics::Shape::box({3.0f, 1.0f, 0.5f}));
    use(bendPath(100.0f, 30.0f));
    double stuckAt = -1.0, backedAt = -1.0, forwardAgainAt = -1.0;
    float slowest = 0.0f;
    driveFor(10.0, [&] {
        const double now = engine.time().time;
        // The z limit keeps the standing start from counting as stuck.
        if (stuckAt < 0.0 && car().position().z > 10.0f && std::abs(vehicle->speed()) < 0.2f) stuckAt = now;
        if (backedAt < 0.0 && pilot->reversing()) backedAt = now;
        if (backedAt >= 0.0 && !pilot->reversing() && forwardAgainAt < 0.0) forwardAgainAt = now;
        if (pilot->reversing()) slowest = std::min(slowest, vehicle->speed());
    });
    ASSERT_GE(stuckAt, 0.0) << "it ran into the wall";
    ASSERT_GE(backedAt, 0.0);
    EXPECT_NEAR(backedAt - stuckAt, 2.0, 0.5) << "after about two seconds without headway";
    EXPECT_LT(slowest, -0.5f) << "it reversed";
    ASSERT_GE(forwardAgainAt, 0.0);
    // Both ends are flips of reversing(), so a narrow margin does; stuckAt comes from a speed
    // threshold chosen in this test, hence the wider 0.5 above.
    EXPECT_NEAR(forwardAgainAt - backedAt, 1.5, 0.05);
}

TEST_F(AutopilotTest, FindsItselfAgainAfterAJumpAlongThePath) {
    use(bendPath(200.0f, 30.0f));
    driveFor(2.0);
    vehicle->teleport({0.0f, 1.2f, 150.0f}, identityRotation());  // a respawn further on
    driveFor(0.5);
    // The pilot has driven for 2.5 s in all, so a value past 150 comes from the jump, not from
    // distance covered.
    EXPECT_GT(pilot->progress(), 150.0f);
    EXPECT_TRUE(controls.gasButton->pressed);
}

// Once it has backed up it drives forward again; it does not keep reversing.
TEST_F(AutopilotTest, DrivesForwardAgainAfterBackingUp) {
    GameObject& wall = engine.createObject("Wall");
    wall.setPosition({0.0f, 1.0f, 14.0f});
    wall.addComponent<physics::ShapeCollider>(physics::Shape::box({3.0f, 1.0f, 0.5f}));
    use(bendPath(200.0f, 30.0f));
    // One frame at a time, for at most 480, to stop at the very frame the reversing starts.
    for (int i = 0; i < 8 * 60 && !pilot->reversing(); ++i) driveFor(1.0 / 60.0);
    ASSERT_TRUE(pilot->reversing()) << "it never backed up from the wall";
    engine.destroy(wall);  // out of the way now
    // Outlasts the 1.5 s of reversing measured in BacksUpWhenStuckThenTriesAgain, so reversing in
    // the 5 s that follow would be a second attempt.
    driveFor(1.6);
    driveFor(5.0, [&] { EXPECT_FALSE(pilot->reversing()); });
    EXPECT_GT(vehicle->speed(), 5.0f) << "it drives on";
}

// A respawn at a spot it passed long ago (a checkpoint behind it) is no reason to back up.
TEST_F(AutopilotTest, DrivesOnAfterARespawnBehindIt) {
    use(bendPath(200.0f, 30.0f));
    driveFor(6.0);
    const float reached = car().position().z;
    ASSERT_GT(reached, 40.0f);
    // If it reached 50 m, this is 15 m: 35 m back along the same straight.
    vehicle->teleport({0.0f, 1.2f, 0.3f * reached}, identityRotation());
    float slowest = 1e9f;
    driveFor(5.0, [&] {
        EXPECT_FALSE(pilot->reversing());
        slowest = std::min(slowest, vehicle->speed());
    });
    EXPECT_GT(vehicle->speed(), 5.0f) << "it drives on";
    EXPECT_GT(slowest, -0.5f) << "it never backed up";
}

TEST(AutopilotPathTest, NeedsTwoPoints) {
    Engine engine;
    // One point gives no direction to drive in; the constructor rejects it.
    EXPECT_THROW(Autopilot(engine, AutopilotPath{{Vec3(0.0f)}, 8.0f}), std::invalid_argument);
}

}  // namespace
}  // namespace rl::vehicle::test
