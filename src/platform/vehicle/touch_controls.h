#pragma once
// The package's on-screen driving controls: pedals, handbrake, boost, and one of four steering
// methods, read every frame into the player vehicle's input. The control type is a package setting
// held for the rest of the process: 0 left/right buttons, 1 tilt, 2 steering wheel, 3 joystick.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"

namespace rl::vehicle {

// An on-screen steering wheel the player drags: angle -1 (full left) .. 1 (full right).
class SteeringWheelControl : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }
    float angle = 0.0f;
    bool held = false;  // released, it springs back to 0
};

// An on-screen joystick: x -1..1 steering, y -1..1 (up = gas, down = brake).
class JoystickControl : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }
    Vec2 axis{0.0f};
};

struct ControlSettings {
    static int controlType;  // 0 buttons, 1 tilt, 2 wheel, 3 joystick; the package starts with 0
    static float tilt;       // -1..1 from the device's acceleration (a gamepad stick or keys on a desktop)
    // Set by a front end whose keys or d-pad steer through the tilt, wheel or joystick this
    // frame: an on/off signal, eased as the arrow buttons are.
    static bool keysSteer;
    static void reset();  // process-start values
};

class TouchControls : public Behaviour {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    Handle<Button> gasButton, brakeButton, leftButton, rightButton, handbrakeButton, NOSButton,
        NOSButtonSteeringWheel;
    Handle<SteeringWheelControl> steeringWheel;
    Handle<JoystickControl> joystick;
    bool canUseNos = false;

    // Reads the pressed states into the player vehicle's input (the frame's last step for
    // subclasses that place the controls first); nothing while the vehicle may not be controlled.
    // The autopilot drives by pressing these same controls.
    void readInputs();

    static constexpr float wheelReturnSeconds = 0.3f;  // a released steering wheel springs back this fast

protected:
    void update() override { readInputs(); }
};

}  // namespace rl::vehicle
