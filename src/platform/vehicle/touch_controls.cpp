/*
 * Turns the on-screen pedals, buttons and steering controls into one VehicleInput per call and
 * hands it to the registry's player vehicle. readInputs builds a fresh input each time: the pedals
 * come from the button handles, and the steering comes from the one source that
 * ControlSettings::controlType selects. A SteerKind travels with it, telling the vehicle whether
 * to slew the steering as on/off or filter it as proportional. The settings are statics, so all
 * TouchControls share them. The classInfo functions expose the same fields by name, so values set
 * through them take the same path as touches.
 */
#include "platform/vehicle/touch_controls.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <algorithm>

namespace rl::vehicle {
namespace {

// An unset or dead handle counts as not pressed, so a layout may leave buttons out.
bool held(const Handle<Button>& button) {
    const Button* b = button.get();
    return b && b->pressed;
}

// Stops exactly on the target: from 0.05 towards 0 with a step of 0.07 the result is 0, not -0.02.
float towards(float value, float target, float maxStep) {
    if (value < target) return std::min(value + maxStep, target);
    return std::max(value - maxStep, target);
}

}  // namespace

int ControlSettings::controlType = 0;
float ControlSettings::tilt = 0.0f;
bool ControlSettings::keysSteer = false;

// Registered through resetStatics below; keep these values equal to the initialisers above.
void ControlSettings::reset() {
    controlType = 0;
    tilt = 0.0f;
    keysSteer = false;
}

const ClassInfo& SteeringWheelControl::classInfo() {
    static const ClassInfo info = ClassBuilder<SteeringWheelControl>("SteeringWheelControl")
                                      .field("angle", &SteeringWheelControl::angle)
                                      .field("held", &SteeringWheelControl::held)
                                      .build();
    return info;
}

const ClassInfo& JoystickControl::classInfo() {
    static const ClassInfo info = ClassBuilder<JoystickControl>("JoystickControl")
                                      .property(
                                          "axis",
                                          [](JoystickControl& j) {
                                              return Value(VectorValue{{j.axis.x, j.axis.y}});
                                          },
                                          [](JoystickControl& j, const Value& v) {
                                              // A value of the wrong type or size is refused and
                                              // the old axis stays. The range is not checked here;
                                              // readInputs clamps x when it steers.
                                              if (!v.isVector() || v.asVector().components.size() != 2)
                                                  return false;
                                              j.axis = Vec2(static_cast<float>(v.asVector().components[0]),
                                                            static_cast<float>(v.asVector().components[1]));
                                              return true;
                                          })
                                      .build();
    return info;
}

const ClassInfo& TouchControls::classInfo() {
    using T = TouchControls;
    static const ClassInfo info = ClassBuilder<T>("TouchControls", &Behaviour::classInfo())
                                      .field("gasButton", &T::gasButton)
                                      .field("brakeButton", &T::brakeButton)
                                      .field("leftButton", &T::leftButton)
                                      .field("rightButton", &T::rightButton)
                                      .field("handbrakeButton", &T::handbrakeButton)
                                      .field("NOSButton", &T::NOSButton)
                                      .field("NOSButtonSteeringWheel", &T::NOSButtonSteeringWheel)
                                      .field("steeringWheel", &T::steeringWheel)
                                      .field("joystick", &T::joystick)
                                      .field("canUseNos", &T::canUseNos)
                                      .staticField("controlType", &ControlSettings::controlType)
                                      .staticField("tilt", &ControlSettings::tilt)
                                      .op("readInputs", &T::readInputs)
                                      .resetStatics(&ControlSettings::reset)
                                      .build();
    return info;
}

void TouchControls::readInputs() {
    const float dt = static_cast<float>(time().deltaTime);
    const int type = ControlSettings::controlType;

    // The vehicle eases the buttons' all-or-nothing steering (its steering response); the wheel
    // springs back here.
    const float buttonTarget = (held(rightButton) ? 1.0f : 0.0f) - (held(leftButton) ? 1.0f : 0.0f);
    SteeringWheelControl* wheel = steeringWheel.get();
    // Runs before the vehicle check, so a released wheel recentres even with nothing to drive.
    // Full lock to straight takes 0.3 s; a 0.03 s frame moves it by 0.1.
    if (wheel && !wheel->held) wheel->angle = towards(wheel->angle, 0.0f, dt / wheelReturnSeconds);

    VehicleRegistry* registry = VehicleRegistry::of(engine());
    VehicleController* vehicle = registry ? registry->playerVehicle() : nullptr;
    // Leaving here sends nothing, so the vehicle keeps the input it was last given.
    if (!vehicle || !vehicle->canControl) return;

    VehicleInput input;
    input.throttle = held(gasButton) ? 1.0f : 0.0f;
    input.brake = held(brakeButton) ? 1.0f : 0.0f;
    input.handbrake = held(handbrakeButton);
    input.boost = canUseNos && (held(NOSButton) || held(NOSButtonSteeringWheel));
    // Tilt, wheel and joystick use this kind; the arrow buttons override it below.
    SteerKind kind = ControlSettings::keysSteer ? SteerKind::Digital : SteerKind::Analog;
    switch (type) {
        case 0:
            // Both arrows held give 1 - 1 = 0, straight ahead.
            input.steer = buttonTarget;
            kind = SteerKind::Digital;
            break;
        case 1:
            input.steer = std::clamp(ControlSettings::tilt, -1.0f, 1.0f);
            break;
        case 2:
            input.steer = wheel ? std::clamp(wheel->angle, -1.0f, 1.0f) : 0.0f;
            break;
        case 3:
            if (const JoystickControl* stick = joystick.get()) {
                input.steer = std::clamp(stick->axis.x, -1.0f, 1.0f);
                // The stick works as an on/off pedal outside the ±0.2 band: y = 0.5 gives full
                // throttle. It only adds to the pedal buttons and never releases one that is held.
                if (stick->axis.y > 0.2f) input.throttle = 1.0f;
                if (stick->axis.y < -0.2f) input.brake = 1.0f;
            }
            break;
        // An unknown type still sends the pedals, with the steering left at its default.
        default:
            break;
    }
    vehicle->setInput(input, kind);
}

}  // namespace rl::vehicle
