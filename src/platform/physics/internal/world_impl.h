#pragma once
// Private to the physics layer (includes Bullet): the state behind a PhysicsWorld.

#include "platform/physics/internal/body_record.h"
#include "platform/physics/internal/trigger_tracker.h"
#include "platform/physics/physics_world.h"

#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace rl::physics {

struct PhysicsWorld::Impl {
    explicit Impl(const WorldSettings& settings);
    ~Impl();

    // Creates the Bullet body and adds it; centreOfMass is in the pose frame (vehicles lower it).
    BodyId add(BodyKind kind, const Shape& shape, const Pose& pose, float mass, uint64_t userData,
               glm::vec3 centreOfMass = glm::vec3(0.0f));
    void remove(BodyId id);

    // Throws std::invalid_argument for an id that names no live body.
    internal::BodyRecord& get(BodyId id);
    const internal::BodyRecord& get(BodyId id) const;
    internal::BodyRecord& getDynamic(BodyId id, const char* operation);
    // The record of a Bullet object of this world, or null.
    const internal::BodyRecord* find(const btCollisionObject* object) const;

    // Puts the body into the broadphase with the filter its state asks for (0/0 when disabled).
    void addToWorld(internal::BodyRecord& record);

    // See PhysicsWorld::setKinematic and setPose.
    void setKinematic(BodyId id, bool kinematic);
    void teleport(BodyId id, const Pose& pose, bool resetVelocity);

    void step(float dt);

    // Pools sized for a level (a vehicle touches a handful of objects at a time); beyond them Bullet
    // allocates from the heap. The defaults, 4,096 of each, cost every world megabytes to set up.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<internal::BodyRecord>> bodies;  // index = id - 1; null once removed
    std::size_t liveBodies = 0;
    internal::TriggerTracker triggers;
    // The triangle meshes, whose wheel rays go through their grids rather than Bullet's trees.
    std::vector<const btCollisionObject*> griddedMeshes;
    uint64_t steps = 0;
    uint64_t membershipChanges = 0;  // see PhysicsWorld::membershipChanges
    // Steps since a static collider was last added; the broadphase is rebalanced once they settle.
    int stepsSinceStaticAdded = -1;
};

}  // namespace rl::physics
