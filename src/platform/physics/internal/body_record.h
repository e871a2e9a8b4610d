#pragma once
// Private to the physics layer (includes Bullet): everything a world keeps for one body.

#include "platform/physics/body_id.h"
#include "platform/physics/internal/collision_groups.h"
#include "platform/physics/internal/shape_builder.h"
#include "platform/physics/physics_world.h"

#include <memory>

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace rl::physics::internal {

struct BodyRecord {
    BodyId id;
    BodyKind kind = BodyKind::Static;
    uint64_t userData = 0;
    Shape shape;  // keeps heights and triangles alive for the Bullet shape
    BuiltShape built;
    std::unique_ptr<btRigidBody> body;
    float mass = 0.0f;  // kg, kept while kinematic (Bullet sees 0 then)
    btVector3 inertia{0.0f, 0.0f, 0.0f};
    bool kinematic = false;
    bool colliderEnabled = true;
    bool canEnterTriggers = false;
    bool ownedByVehicle = false;

    CollisionFilter filter() const {
        switch (kind) {
            case BodyKind::Static:
                return staticFilter();
            case BodyKind::Trigger:
                return triggerFilter();
            case BodyKind::Dynamic:
                break;
        }
        return dynamicFilter(canEnterTriggers);
    }

    // The caller's pose frame in world space.
    btTransform frameTransform() const { return body->getWorldTransform() * built.frameToBody.inverse(); }
};

}  // namespace rl::physics::internal
