#include "platform/physics/internal/raycast_vehicle.h"

#include "platform/physics/internal/collision_groups.h"
#include "platform/physics/internal/drive_commands.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace rl::physics::internal {
namespace {

struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestRayResultCallback(from, to), self(self) {
        m_collisionFilterGroup = GroupQuery;
        m_collisionFilterMask = -1;
        // The default approximate ray test is off by centimetres on large boxes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &self && object->hasContactResponse();
    }

    const btCollisionObject& self;
};

} // namespace

void* SolidGroundRaycaster::castRay(const btVector3& from, const btVector3& to,
                                    btVehicleRaycasterResult& result) {
    SolidRayCallback callback(from, to, m_chassis);
    m_world.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
    if (!body) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

RaycastVehicle::RaycastVehicle(const VehicleTuning& tuning, const btVehicleTuning& wheelTuning,
                               btRigidBody& chassis, SolidGroundRaycaster& raycaster)
    : btRaycastVehicle(wheelTuning, &chassis, &raycaster), tuning(tuning) {
    setCoordinateSystem(0, 1, 2);
}

float RaycastVehicle::forwardSpeed() const {
    return getRigidBody()->getLinearVelocity().dot(getForwardVector());
}

void RaycastVehicle::updateAction(btCollisionWorld*, btScalar step) {
    // A frozen vehicle does nothing; Bullet's wheel friction also divides by the chassis mass,
    // which is zero while kinematic.
    if (getRigidBody()->isKinematicObject()) return;
    const auto commands = driveCommands(tuning, input, engineRunning, forwardSpeed(), step);
    for (int i = 0; i < getNumWheels(); ++i) {
        applyEngineForce(commands[i].engineForce, i);
        setBrake(commands[i].brakeImpulse, i);
        setSteeringValue(commands[i].steering, i);
    }
    updateVehicle(step);
    for (int i = 0; i < getNumWheels(); ++i) contacts[i] = getWheelInfo(i).m_raycastInfo.m_isInContact;
    m_wheelTransformsStale = true;
}

void RaycastVehicle::resetWheels() {
    resetSuspension();
    contacts.fill(false);
    m_wheelTransformsStale = true;
}

const btTransform& RaycastVehicle::wheelTransform(int wheel) const {
    if (m_wheelTransformsStale) {
        // Bullet's update is not const but only rewrites the wheels' cached transforms.
        auto& self = const_cast<RaycastVehicle&>(*this);
        for (int i = 0; i < getNumWheels(); ++i) self.updateWheelTransform(i, false);
        m_wheelTransformsStale = false;
    }
    return getWheelInfo(wheel).m_worldTransform;
}

} // namespace rl::physics::internal
