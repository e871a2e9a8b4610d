#pragma once
// Turns keyboard and gamepad intents into the live driving controls' state: presses of the gas,
// brake, steering, handbrake and boost buttons, the package's tilt reading, and the on-screen
// steering wheel or joystick when one is shown. Like ControlHolds it writes only on change.

#include "app/window/control_holds.h"
#include "app/window/drive_intent.h"

namespace rl::vehicle {
class TouchControls;
}

namespace rl::app {

class DriveApplier {
public:
    explicit DriveApplier(ControlHolds& holds) : m_holds(holds) {}

    // The buttons `source` holds for its intent; null controls (no level on screen) let go.
    void applyButtons(vehicle::TouchControls* controls, InputSource source, const DriveIntent& intent);
    // Tilt, wheel and joystick from the keyboard and gamepad together; a control a pointer holds
    // is the pointer's.
    void applyAnalog(vehicle::TouchControls* controls, const DriveIntent& combined, bool wheelHeldByPointer,
                     bool joystickHeldByPointer);
    // Forgets what it wrote (a new scene: its controls start from rest).
    void reset();

private:
    ControlHolds& m_holds;
    float m_tilt = 0.0f;
    float m_wheel = 0.0f;
    float m_stickX = 0.0f;
    float m_stickY = 0.0f;
};

// Both intents at once: a button pressed by either, steering and throttle added and clamped.
DriveIntent combineIntents(const DriveIntent& a, const DriveIntent& b);

}  // namespace rl::app
