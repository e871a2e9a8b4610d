#include "platform/vehicle/steering_response.h"

#include <algorithm>
#include <cmath>

namespace rl::vehicle {
namespace {

float towards(float value, float target, float maxStep) {
    if (value < target) return std::min(value + maxStep, target);
    return std::max(value - maxStep, target);
}

}  // namespace

// The applied steering is a power of a linear ramp, so that the first tenths of a second of a
// press turn the wheels only a little: the ramp's position is recovered from the applied value.
float SteeringResponse::rampOf(float applied) const {
    return std::copysign(std::pow(std::fabs(applied), 1.0f / std::max(softStart, 1.0f)), applied);
}
float SteeringResponse::appliedOf(float ramp) const {
    return std::copysign(std::pow(std::fabs(ramp), std::max(softStart, 1.0f)), ramp);
}

float SteeringResponse::step(float applied, float target, SteerKind kind, float dt) const {
    if (!std::isfinite(target)) target = 0.0f;
    target = std::clamp(target, -1.0f, 1.0f);
    if (!std::isfinite(applied)) applied = 0.0f;
    if (dt <= 0.0f) return applied;

    if (kind == SteerKind::Analog) {
        const float travel = std::fabs(target);
        const float live =
            travel <= analogDeadZone ? 0.0f : (travel - analogDeadZone) / (1.0f - analogDeadZone);
        const float wanted = std::copysign(live, target);
        if (analogSmoothingSeconds <= 0.0f) return wanted;
        return applied + (wanted - applied) * (1.0f - std::exp(-dt / analogSmoothingSeconds));
    }

    float ramp = rampOf(applied);
    const float wanted = rampOf(target);
    // Moving out from the centre at the lock rate; back towards it (or across it) at the centring rate.
    const bool outwards = wanted != 0.0f && ramp * wanted >= 0.0f && std::fabs(wanted) > std::fabs(ramp);
    const float seconds = outwards ? secondsToFullLock : secondsToCentre;
    if (seconds <= 0.0f) return target;
    if (!outwards && ramp * wanted < 0.0f) {
        // Across the centre: back to straight at the centring rate, then out at the lock rate.
        const float toCentre = std::fabs(ramp) * secondsToCentre;
        if (toCentre >= dt) return appliedOf(towards(ramp, 0.0f, dt / secondsToCentre));
        const float rest = dt - toCentre;
        const float out = secondsToFullLock <= 0.0f ? std::fabs(wanted)
                                                    : std::min(rest / secondsToFullLock, std::fabs(wanted));
        return appliedOf(std::copysign(out, wanted));
    }
    ramp = towards(ramp, wanted, dt / seconds);
    return appliedOf(ramp);
}

}  // namespace rl::vehicle
