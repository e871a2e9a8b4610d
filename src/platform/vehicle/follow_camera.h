#pragma once
// The package's vehicle camera: follows the registered player vehicle smoothly from behind and
// above, looking a little ahead of it. It can drop its target (it then stays where it is) and can be
// switched off. It registers its object as the player camera when it starts, and jumps behind the
// vehicle whenever one is registered (a respawn moves the vehicle far).

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

#include <cstdint>

namespace rl::vehicle {

class VehicleController;

class FollowCamera : public Behaviour {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    float distance = 7.5f;      // metres behind
    float height = 3.0f;        // metres above
    float lookAhead = 4.0f;     // metres in front of the vehicle it looks at
    float followRate = 4.0f;    // 1/s: how fast it closes the gap

    // Stops following until a vehicle is registered again.
    void dropTarget() { m_dropped = true; }
    bool hasTarget() const;
    // Jumps to its place behind the vehicle at once (after a respawn or at level start).
    void snap();

protected:
    void start() override;
    void update() override;

private:
    VehicleController* target() const;
    // Where it wants to be and the point it looks at, behind the vehicle (updates the heading).
    void goal(const VehicleController& vehicle, Vec3& position, Vec3& lookAt);

    bool m_dropped = false;
    bool m_placed = false;                // snapped behind a vehicle at least once
    std::uint64_t m_seenRegistration = 0;  // the registry's count when it last found its target
    Vec3 m_heading{0.0f, 0.0f, 1.0f};     // last horizontal forward of the vehicle
};

} // namespace rl::vehicle
