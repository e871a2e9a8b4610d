#include "platform/physics/internal/raycast_vehicle.h"

#include "platform/physics/internal/collision_groups.h"
#include "platform/physics/internal/drive_commands.h"
#include "platform/physics/internal/triangle_ray_grid.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace rl::physics::internal {
namespace {

struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& ignored)
        : ClosestRayResultCallback(from, to), self(ignored) {
        m_collisionFilterGroup = GroupQuery;
        m_collisionFilterMask = -1;
        // The default approximate ray test is off by centimetres on large boxes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Solid ground only; meshes with a grid are left to it while the world is asked.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (skipGridded && gridOf(*object)) return false;
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        return object != &self && object->hasContactResponse();
    }

    static const TriangleRayGrid* gridOf(const btCollisionObject& object) {
        const btCollisionShape* shape = object.getCollisionShape();
        if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
        return static_cast<const TriangleRayGrid*>(shape->getUserPointer());
    }

    const btCollisionObject& self;
    bool skipGridded = true;
};

// What Bullet's world does with a triangle mesh on a ray, with the grid in place of the tree: the
// ray in the mesh's frame, each hit handed on with its normal in the world.
struct MeshRayCallback : btTriangleRaycastCallback {
    MeshRayCallback(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& onHit,
                    const btCollisionObject& mesh)
        : btTriangleRaycastCallback(from, to, onHit.m_flags), result(onHit), object(mesh) {}

    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = object.getWorldTransform().getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult hit(&object, &shapeInfo, hitNormalWorld, hitFraction);
        return result.addSingleResult(hit, true);
    }

    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject& object;
};

}  // namespace

void* SolidGroundRaycaster::castRay(const btVector3& from, const btVector3& to,
                                    btVehicleRaycasterResult& result) {
    SolidRayCallback callback(from, to, m_chassis);
    m_world.rayTest(from, to, callback);
    callback.skipGridded = false;
    for (const btCollisionObject* mesh : m_griddedMeshes) {
        // Bullet asks the same of a proxy it holds as non-const.
        auto* proxy = const_cast<btBroadphaseProxy*>(mesh->getBroadphaseHandle());
        if (!proxy || !callback.needsCollision(proxy)) continue;  // out of the world, or switched off
        const btTransform toMesh = mesh->getWorldTransform().inverse();
        const btVector3 fromLocal = toMesh * from;
        const btVector3 toLocal = toMesh * to;
        MeshRayCallback meshCallback(fromLocal, toLocal, callback, *mesh);
        meshCallback.m_hitFraction = callback.m_closestHitFraction;
        SolidRayCallback::gridOf(*mesh)->raycast(meshCallback, fromLocal, toLocal);
    }
    const btRigidBody* body = callback.hasHit() ? btRigidBody::upcast(callback.m_collisionObject) : nullptr;
    hitIds.push_back(body ? body->getUserIndex() : 0);
    if (!body) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

RaycastVehicle::RaycastVehicle(const VehicleTuning& vehicleTuning, const btVehicleTuning& wheelTuning,
                               btRigidBody& chassis, SolidGroundRaycaster& raycaster)
    : btRaycastVehicle(wheelTuning, &chassis, &raycaster), groundRaycaster(raycaster), tuning(vehicleTuning) {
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
        const WheelCommand& command = commands[static_cast<std::size_t>(i)];
        applyEngineForce(command.engineForce, i);
        setBrake(command.brakeImpulse, i);
        setSteeringValue(command.steering, i);
    }
    // Bullet casts one ray per wheel, in wheel order, and keeps only a placeholder for what it hit.
    groundRaycaster.hitIds.clear();
    updateVehicle(step);
    const bool eachWheel = groundRaycaster.hitIds.size() == static_cast<std::size_t>(getNumWheels());
    for (int i = 0; i < getNumWheels(); ++i) {
        const auto w = static_cast<std::size_t>(i);
        contacts[w] = getWheelInfo(i).m_raycastInfo.m_isInContact;
        groundIds[w] = eachWheel && contacts[w] ? groundRaycaster.hitIds[w] : 0;
    }
    m_wheelTransformsStale = true;
}

void RaycastVehicle::resetWheels() {
    resetSuspension();
    contacts.fill(false);
    groundIds.fill(0);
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

}  // namespace rl::physics::internal
