#pragma once
// How the front wheels follow the driver's steering. A key, a d-pad or an on-screen arrow is all
// or nothing, so it is slewed with a soft start: a tap is a small correction, a held key reaches
// full lock in about 0.3 s, and letting go centres faster. A stick, a tilt or a dragged wheel is
// already smooth: it gets a dead zone and a light filter. Every driver goes through here, the
// built-in one too, so they all feel the same vehicle.

namespace rl::vehicle {

enum class SteerKind {
    Digital,  // on or off: keys, d-pad, the left/right buttons
    Analog,   // proportional: sticks, tilt, the on-screen wheel and joystick
};

struct SteeringResponse {
    float secondsToFullLock = 0.3f;        // a held key, from straight ahead to full lock
    float secondsToCentre = 0.1f;          // a released key, from full lock back to straight ahead
    float softStart = 3.0f;                // 1: the wheels turn evenly; more: slowly at first, then faster
    float analogDeadZone = 0.05f;          // stick travel ignored around the centre (0..1)
    float analogSmoothingSeconds = 0.04f;  // time constant of the filter on proportional steering

    // The steering applied after `dt` seconds of asking for `target` (-1..1) from `applied`.
    float step(float applied, float target, SteerKind kind, float dt) const;

private:
    float rampOf(float applied) const;
    float appliedOf(float ramp) const;
};

}  // namespace rl::vehicle
