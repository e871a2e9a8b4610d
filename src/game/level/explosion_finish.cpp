/*
 * Shoves the rigid bodies near its object outward, once, at start.
 */
#include "game/level/explosion_finish.h"

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigid_body.h"

const rl::ClassInfo& ExplosionFinish::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<ExplosionFinish>("ExplosionFinish", &rl::Behaviour::classInfo())
            .field("radius", &ExplosionFinish::radius)
            .field("power", &ExplosionFinish::power)
            .build();
    return info;
}

void ExplosionFinish::start() {
    auto* physics = rl::physics::PhysicsSystem::of(engine());
    // With no physics system the push is skipped, and nothing here tries again later.
    if (!physics) return;
    // One centre and one radius serve both the collider query and the force, so changing radius
    // alters who is hit as well as the push.
    const rl::Vec3 centre = gameObject().position();
    // One push per collider found: a body with several colliders in range gets several.
    for (rl::Collider* collider : physics->overlapSphere(centre, radius))
        if (auto* body = collider->gameObject().getComponent<rl::physics::RigidBody>())
            body->addExplosionForce(power, centre, radius, 8.0f);
}
