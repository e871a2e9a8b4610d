/*
 * Carries intents to the controls along two paths. applyButtons turns one source's flags into a
 * button list and gives it to ControlHolds under that source's id, so sources don't release each
 * other's presses. applyAnalog takes the combined intent and compares steer and throttle with the
 * values it last wrote, which reset sets back to zero.
 */
#include "app/window/drive_applier.h"

#include "platform/engine/game_object.h"
#include "platform/vehicle/touch_controls.h"

#include <algorithm>

namespace rl::app {
namespace {
bool shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
}  // namespace

DriveIntent combineIntents(const DriveIntent& a, const DriveIntent& b) {
    DriveIntent c;
    c.gas = a.gas || b.gas;
    c.brake = a.brake || b.brake;
    c.left = a.left || b.left;
    c.right = a.right || b.right;
    c.handbrake = a.handbrake || b.handbrake;
    c.boost = a.boost || b.boost;
    // Opposite inputs cancel and agreeing ones stay in range: 0.7 and 0.6 give 1, 0.7 and -0.6
    // about 0.1.
    c.steer = std::clamp(a.steer + b.steer, -1.0f, 1.0f);
    c.steerIsDigital = a.steerIsDigital || b.steerIsDigital;
    c.throttle = std::clamp(a.throttle + b.throttle, -1.0f, 1.0f);
    return c;
}

void DriveApplier::applyButtons(vehicle::TouchControls* controls, InputSource source,
                                const DriveIntent& intent) {
    if (!controls) {
        m_holds.release(source);
        return;
    }
    std::vector<Button*> held;
    auto add = [&](bool wanted, const Handle<Button>& button) {
        if (wanted && button) held.push_back(button.get());
    };
    add(intent.gas, controls->gasButton);
    add(intent.brake, controls->brakeButton);
    add(intent.left, controls->leftButton);
    add(intent.right, controls->rightButton);
    add(intent.handbrake, controls->handbrakeButton);
    // Boost: whichever of the two boost buttons the layout shows.
    if (intent.boost) {
        if (shown(controls->NOSButtonSteeringWheel.get()))
            add(true, controls->NOSButtonSteeringWheel);
        else
            add(true, controls->NOSButton);
    }
    // Passed on even when empty, since that is what lets go of the buttons this source held
    // before.
    m_holds.setHeld(source, held);
}

void DriveApplier::applyAnalog(vehicle::TouchControls* controls, const DriveIntent& combined,
                               bool wheelHeldByPointer, bool joystickHeldByPointer) {
    // These settings belong to no one controls object, so they are updated before the null check.
    vehicle::ControlSettings::keysSteer = combined.steerIsDigital;
    if (combined.steer != m_tilt) {
        vehicle::ControlSettings::tilt = combined.steer;
        m_tilt = combined.steer;
    }
    if (!controls) return;
    // m_wheel changes only together with a write, so a steer value that arrives while the pointer
    // holds the wheel still counts as different and is written once the pointer lets go.
    if (auto* wheel = controls->steeringWheel.get();
        shown(wheel) && !wheelHeldByPointer && combined.steer != m_wheel) {
        wheel->angle = combined.steer;
        wheel->held = combined.steer != 0.0f;
        m_wheel = combined.steer;
    }
    if (auto* stick = controls->joystick.get();
        shown(stick) && !joystickHeldByPointer &&
        (combined.steer != m_stickX || combined.throttle != m_stickY)) {
        stick->axis = Vec2(combined.steer, combined.throttle);
        m_stickX = combined.steer;
        m_stickY = combined.throttle;
    }
}

void DriveApplier::reset() { m_tilt = m_wheel = m_stickX = m_stickY = 0.0f; }

}  // namespace rl::app
