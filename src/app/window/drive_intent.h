#pragma once
// What a keyboard or gamepad asks of the driving controls this frame, before it is turned into
// presses of the on-screen buttons.

namespace rl::app {

struct DriveIntent {
    bool gas = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    bool handbrake = false;
    bool boost = false;
    float steer = 0.0f;           // -1 full left .. 1 full right
    bool steerIsDigital = false;  // the steering comes from keys or a d-pad: all or nothing
    float throttle = 0.0f;        // -1 full brake .. 1 full gas
};

// Keys held: arrows or WASD, space (handbrake), shift (boost).
struct DriveKeys {
    bool up = false, down = false, left = false, right = false, space = false, shift = false;
};
DriveIntent intentFromKeys(const DriveKeys& keys);

// A game controller: sticks and triggers in -1..1 and 0..1 (SDL's axes scaled), and its buttons.
struct PadState {
    float leftX = 0.0f;         // -1 left .. 1 right
    float leftY = 0.0f;         // -1 up .. 1 down
    float leftTrigger = 0.0f;   // brake
    float rightTrigger = 0.0f;  // gas
    bool handbrake = false;     // A or B
    bool boost = false;         // X or a shoulder button
    bool dpadLeft = false, dpadRight = false, dpadUp = false, dpadDown = false;
};
inline constexpr float kStickDeadZone = 0.2f;    // stick travel ignored around the centre
inline constexpr float kPressThreshold = 0.35f;  // stick or trigger travel that presses a button
DriveIntent intentFromPad(const PadState& pad);

}  // namespace rl::app
