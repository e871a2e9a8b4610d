/*
 * Maps keys and gamepad readings onto the same DriveIntent. Keys give full values only, while the
 * pad's stick and triggers keep their travel in steer and throttle and set the press flags by
 * threshold.
 */
#include "app/window/drive_intent.h"

#include <algorithm>
#include <cmath>

namespace rl::app {
namespace {
float deadZone(float v) {
    const float a = std::fabs(v);
    if (a <= kStickDeadZone) return 0.0f;
    // Rescaled so that steering grows from 0 at the dead zone's edge instead of jumping to 0.2:
    // 0.6 gives 0.4 / 0.8 = 0.5.
    return std::copysign(std::min((a - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f), v);
}
}  // namespace

DriveIntent intentFromKeys(const DriveKeys& keys) {
    DriveIntent i;
    i.gas = keys.up;
    i.brake = keys.down;
    i.left = keys.left && !keys.right;
    i.right = keys.right && !keys.left;
    i.handbrake = keys.space;
    i.boost = keys.shift;
    i.steer = i.right ? 1.0f : i.left ? -1.0f : 0.0f;
    i.steerIsDigital = i.left || i.right;
    i.throttle = (i.gas ? 1.0f : 0.0f) - (i.brake ? 1.0f : 0.0f);
    return i;
}

DriveIntent intentFromPad(const PadState& pad) {
    DriveIntent i;
    float steer = deadZone(pad.leftX);
    // Both sides together cancel and leave the stick's value.
    if (pad.dpadLeft != pad.dpadRight) steer = pad.dpadLeft ? -1.0f : 1.0f;
    i.steer = steer;
    i.steerIsDigital = pad.dpadLeft != pad.dpadRight;
    // Compared after the rescaling, so the raw stick has to reach about 0.48.
    i.left = steer <= -kPressThreshold;
    i.right = steer >= kPressThreshold;
    const float gas = std::max(pad.rightTrigger, pad.dpadUp ? 1.0f : 0.0f);
    const float brake = std::max(pad.leftTrigger, pad.dpadDown ? 1.0f : 0.0f);
    i.gas = gas >= kPressThreshold;
    i.brake = brake >= kPressThreshold;
    i.throttle = std::clamp(gas - brake, -1.0f, 1.0f);
    i.handbrake = pad.handbrake;
    i.boost = pad.boost;
    return i;
}

}  // namespace rl::app
