#include "vehicle_test_scene.h"

namespace rl::vehicle::test {
namespace {

// The on-screen controls on a HUD object, read each frame into the player vehicle's input.
class TouchControlsTest : public VehicleScene {
protected:
    TouchControlsTest() {
        controls = &addControls();
        vehicle->canControl = true;
        frames(1);
    }

    const VehicleInput& input() const { return vehicle->input(); }

    TouchControls* controls = nullptr;
};

TEST_F(TouchControlsTest, PedalsHandbrakeAndBoost) {
    struct Case {
        const char* name;
        Handle<Button> TouchControls::*button;
        bool canUseNos;
        float throttle, brake;
        bool handbrake, boost;
    };
    const Case cases[] = {
        {"nothing", nullptr, false, 0, 0, false, false},
        {"gas", &TouchControls::gasButton, false, 1, 0, false, false},
        {"brake", &TouchControls::brakeButton, false, 0, 1, false, false},
        {"handbrake", &TouchControls::handbrakeButton, false, 0, 0, true, false},
        {"boost", &TouchControls::NOSButton, true, 0, 0, false, true},
        {"boost on the wheel layout", &TouchControls::NOSButtonSteeringWheel, true, 0, 0, false, true},
        {"boost without a boost", &TouchControls::NOSButton, false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls->canUseNos = c.canUseNos;
        Button* b = c.button ? (controls->*c.button).get() : nullptr;
        if (b) b->pressed = true;
        frames(1);
        EXPECT_EQ(input().throttle, c.throttle);
        EXPECT_EQ(input().brake, c.brake);
        EXPECT_EQ(input().handbrake, c.handbrake);
        EXPECT_EQ(input().boost, c.boost);
        if (b) b->pressed = false;
    }
}

// The arrow buttons are all or nothing: they hand the vehicle their direction as on/off steering,
// and the vehicle's steering response eases the wheels there and back.
TEST_F(TouchControlsTest, SteeringButtonsAskForFullLockAndTheWheelsEaseThere) {
    controls->rightButton->pressed = true;
    frames(1);
    EXPECT_FLOAT_EQ(input().steer, 1.0f);
    EXPECT_EQ(vehicle->steerKind(), SteerKind::Digital);
    frames(5);  // 0.1 s: the wheels have barely turned
    EXPECT_GT(vehicle->appliedSteer(), 0.0f);
    EXPECT_LT(vehicle->appliedSteer(), 0.15f);
    frames(18);  // 0.4 s in: full lock
    EXPECT_FLOAT_EQ(vehicle->appliedSteer(), 1.0f);
    controls->rightButton->pressed = false;
    controls->leftButton->pressed = true;
    frames(1);
    EXPECT_FLOAT_EQ(input().steer, -1.0f);
    frames(29);
    EXPECT_FLOAT_EQ(vehicle->appliedSteer(), -1.0f);
    controls->rightButton->pressed = true;  // both held: they cancel out
    frames(12);
    EXPECT_FLOAT_EQ(input().steer, 0.0f);
    EXPECT_FLOAT_EQ(vehicle->appliedSteer(), 0.0f) << "centred within 0.2 s";
}

// Each steering method feeds the steering; the others are ignored.
TEST_F(TouchControlsTest, SteeringFollowsTheControlType) {
    controls->leftButton->pressed = true;
    controls->steeringWheel->held = true;
    controls->steeringWheel->angle = 0.4f;
    controls->joystick->axis = {0.7f, 0.0f};
    ControlSettings::tilt = -0.25f;
    const float expected[] = {-1.0f, -0.25f, 0.4f, 0.7f};
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        ControlSettings::controlType = type;
        frames(12);
        EXPECT_FLOAT_EQ(input().steer, expected[type]);
    }
    // Pushed up or down past a fifth, the joystick is also gas or brake.
    controls->leftButton->pressed = false;
    for (const auto& [y, throttle, brake] :
         {std::tuple{0.5f, 1.0f, 0.0f}, std::tuple{0.1f, 0.0f, 0.0f}, std::tuple{-0.5f, 0.0f, 1.0f}}) {
        controls->joystick->axis = {0.0f, y};
        frames(1);
        EXPECT_EQ(input().throttle, throttle) << y;
        EXPECT_EQ(input().brake, brake) << y;
    }
}

TEST_F(TouchControlsTest, ReleasedWheelSpringsBack) {
    ControlSettings::controlType = 2;
    controls->steeringWheel->angle = -0.9f;
    controls->steeringWheel->held = false;
    frames(30);
    EXPECT_FLOAT_EQ(controls->steeringWheel->angle, 0.0f);
    EXPECT_FLOAT_EQ(input().steer, 0.0f);
}

TEST_F(TouchControlsTest, NothingReachesAVehicleThatMayNotBeControlled) {
    vehicle->canControl = false;
    controls->gasButton->pressed = true;
    frames(2);
    EXPECT_EQ(input().throttle, 0.0f);
    vehicle->canControl = true;
    frames(1);
    EXPECT_EQ(input().throttle, 1.0f);
}

}  // namespace
}  // namespace rl::vehicle::test
