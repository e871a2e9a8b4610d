#pragma once
// Puts a vehicle's drawn wheels where its physics has them after every step: steered, spun with the
// ground speed and up or down with the suspension, so what the player sees is what drives. It also
// opens the tyre smoke at a rear wheel only while that wheel slips (wheel-spin, locked brakes, a
// slide), thicker the more it slips. On the object with the VehicleController.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <array>
#include <vector>

namespace rl {
class ParticleEffect;
}

namespace rl::vehicle {

class WheelVisuals : public Behaviour {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    // Direct children of the vehicle's object, in the physics' order: front left, front right,
    // rear left, rear right.
    std::vector<Handle<GameObject>> wheels;
    // The rear left and rear right tyre's smoke, placed at the tyre's foot.
    std::vector<Handle<ParticleEffect>> smoke;
    float slipThreshold = 0.12f;  // slip (0..1) below which a tyre leaves no smoke
    float fullSmokeRate = 70.0f;  // particles per second from a fully sliding tyre

    // The smoke rate of a tyre at `slip`: 0 up to the threshold, rising to fullSmokeRate at 1.
    float smokeRateFor(float slip) const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    void placeWheels();
    int m_listener = 0;
    std::array<float, 2> m_slip{};  // smoothed over a few steps, so one bump does not puff
};

}  // namespace rl::vehicle
