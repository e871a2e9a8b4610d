#pragma once
// A four-wheel-drive raycast vehicle in a PhysicsWorld: a box chassis on four suspended wheel rays.
// The chassis is an ordinary dynamic body of the world (bodyId()), marked canEnterTriggers, so
// trigger entries, kinematic freezing and teleports work through either API.
//
// Wheels: 0 front left, 1 front right, 2 rear left, 3 rear right. The vehicle must not outlive
// its world; calls after the world is gone throw std::logic_error.

#include "platform/physics/body_id.h"
#include "platform/physics/pose.h"
#include "platform/physics/vehicle_input.h"
#include "platform/physics/vehicle_tuning.h"

#include <cstdint>
#include <memory>

namespace rl::physics {

class PhysicsWorld;

class VehicleBody {
public:
    // Places the chassis (its box centre) at pose, at rest, with the engine off.
    VehicleBody(PhysicsWorld& world, const VehicleTuning& tuning, const Pose& pose, uint64_t userData);
    ~VehicleBody();
    VehicleBody(const VehicleBody&) = delete;
    VehicleBody& operator=(const VehicleBody&) = delete;
    VehicleBody(VehicleBody&&) noexcept;
    VehicleBody& operator=(VehicleBody&&) noexcept;

    static constexpr int wheelCount = 4;

    // Held until changed; values outside their ranges are clamped.
    void setInput(const VehicleInput& input);
    const VehicleInput& input() const;
    // Without a running engine, throttle and reverse do nothing; brakes still work.
    void setEngineRunning(bool running);
    bool engineRunning() const;

    // m/s along the chassis forward axis, negative when reversing.
    float speed() const;
    // The chassis box centre.
    Pose pose() const;
    // Teleport with velocities cleared and the suspension at rest.
    void setPose(const Pose& pose);
    // A wheel's centre and rotation (steering and spin; the axle along local x), after the last step.
    Pose wheelPose(int wheel) const;
    // Whether the wheel's ray found ground in the last step.
    bool wheelInContact(int wheel) const;
    // How far the wheel slid in the last step: 0 while the tyre grips (or is off the ground), towards
    // 1 the further its push went past the grip (wheel-spin, locked brakes, a slide).
    float wheelSlip(int wheel) const;
    // The body the wheel stood on in the last step; none while it is in the air.
    BodyId wheelGround(int wheel) const;
    // How many wheels touched ground in the last step (0..4).
    int wheelsInContact() const;

    BodyId bodyId() const;
    const VehicleTuning& tuning() const;

    // Frozen in place (out of fuel); released, it starts from rest.
    void setKinematic(bool kinematic);
    bool isKinematic() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

}  // namespace rl::physics
