#pragma once
// Private to the physics layer (includes Bullet): the Bullet vehicle behind VehicleBody.

#include "platform/physics/vehicle_input.h"
#include "platform/physics/vehicle_tuning.h"

#include <array>
#include <vector>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace rl::physics::internal {

// Wheel rays that see only solid ground: the stock raycaster takes the closest object of any kind,
// so a trigger volume under a wheel read as "no ground" and the vehicle lost its grip.
// Triangle meshes (the road) are tested through their grids, the rest through the world (the
// answer is Bullet's own, to the bit: the same triangle test on every triangle the ray can meet).
class SolidGroundRaycaster : public btVehicleRaycaster {
public:
    SolidGroundRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis,
                         const std::vector<const btCollisionObject*>& griddedMeshes)
        : m_world(world), m_chassis(chassis), m_griddedMeshes(griddedMeshes) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // The bodies the rays hit since the list was cleared, by world id (0: none), in order.
    std::vector<int> hitIds;

private:
    btDynamicsWorld& m_world;
    const btCollisionObject& m_chassis;
    const std::vector<const btCollisionObject*>& m_griddedMeshes;  // the world's, kept current
};

// Applies the driver's input each step with the step's own length, and keeps what the step saw
// (wheel contacts are cleared by Bullet's next wheel-transform update).
class RaycastVehicle : public btRaycastVehicle {
public:
    RaycastVehicle(const VehicleTuning& tuning, const btVehicleTuning& wheelTuning, btRigidBody& chassis,
                   SolidGroundRaycaster& raycaster);
    SolidGroundRaycaster& groundRaycaster;

    void updateAction(btCollisionWorld* world, btScalar step) override;

    // m/s along the chassis forward axis.
    float forwardSpeed() const;
    // After a teleport: suspension at rest, no contacts.
    void resetWheels();
    // The wheel's world transform after the last step, computed when first asked for.
    const btTransform& wheelTransform(int wheel) const;

    VehicleTuning tuning;
    VehicleInput input;
    bool engineRunning = false;
    std::array<bool, 4> contacts{};
    std::array<int, 4> groundIds{};  // the body under each wheel after the last step, 0 for none

private:
    // Bullet clears the wheels' contact flags when it recomputes their transforms; the flags
    // are kept in contacts first.
    mutable bool m_wheelTransformsStale = true;
};

}  // namespace rl::physics::internal
