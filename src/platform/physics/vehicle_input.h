#pragma once
// What the driver asks of a vehicle for the coming steps.

namespace rl::physics {

struct VehicleInput {
    float throttle = 0.0f;   // 0..1
    float brake = 0.0f;      // 0..1; held at a standstill it reverses
    float steer = 0.0f;      // -1 (full left) .. 1 (full right)
    bool handbrake = false;  // locks the rear wheels and cuts the engine
    bool boost = false;      // more engine force and a higher top speed
};

}  // namespace rl::physics
