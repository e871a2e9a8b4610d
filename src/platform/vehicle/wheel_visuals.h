#pragma once
// Puts a vehicle's drawn wheels where its physics has them after every step: steered, spun with the
// ground speed and up or down with the suspension, so what the player sees is what drives. It also
// opens the tyre smoke at a rear wheel only while that wheel slips (wheel-spin, locked brakes, a
// slide), thicker the more it slips; throws dust off loose ground (faintly off the road) and says
// where its rear tyres leave skid marks on hard ground. On the object with the VehicleController.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <array>
#include <string>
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
    // The rear left and rear right tyre's dust, placed at the tyre's foot.
    std::vector<Handle<ParticleEffect>> dust;
    std::string looseGround = "Terrain";  // the name of the ground object that throws dust
    float fullDustRate = 45.0f;           // particles per second from a tyre at speed on loose ground
    float slipThreshold = 0.12f;          // slip (0..1) below which a tyre leaves no smoke
    float fullSmokeRate = 70.0f;          // particles per second from a fully sliding tyre

    // The smoke rate of a tyre at `slip`: 0 up to the threshold, rising to fullSmokeRate at 1.
    float smokeRateFor(float slip) const;
    // The dust rate of a tyre at `speed` m/s: full on loose ground from 12 m/s, a tenth on the road.
    float dustRateFor(float speed, bool loose) const;

    // Where a rear tyre touched down in the last step, and whether it is laying a skid mark there
    // (slipping on hard ground).
    struct TyreMark {
        Vec3 foot{0.0f};    // world, on the ground
        Vec3 across{0.0f};  // world, half the tyre's width along its axle
        bool marking = false;
    };
    const std::array<TyreMark, 2>& marks() const { return m_marks; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    void placeWheels();
    int m_listener = 0;
    std::array<float, 2> m_slip{};  // smoothed over a few steps, so one bump does not puff
    std::array<TyreMark, 2> m_marks{};
};

}  // namespace rl::vehicle
