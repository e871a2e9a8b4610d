#pragma once
// Binds the physics world to an engine: bodies for the physics components of scene objects, one
// world step per fixed step of the frame loop, object poses written back after the step, and each
// trigger entry delivered to the entering object's behaviours as onTriggerEnter(volume).
//
// A collider counts while it is enabled, its object is active in the hierarchy and not marked for
// destruction; static colliders and triggers follow their object when it moves (a trigger far from
// every body does so once one comes near, and at once for an overlap query); dynamic bodies write their pose
// back to their object after each step, kinematic ones follow their object.

#include "platform/engine/math.h"
#include "platform/physics/physics_world.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rl {
class Engine;
class Collider;
class GameObject;
}  // namespace rl

namespace rl::physics {

class RigidBody;
class ShapeCollider;

class PhysicsSystem {
public:
    // Registers itself as the engine's PhysicsSystem service and hooks the fixed step and the
    // scene unload. One per engine; it must outlive nothing but the engine.
    explicit PhysicsSystem(Engine& engine, const WorldSettings& settings = {});
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* of(Engine& engine);

    PhysicsWorld& world();

    // Colliders (enabled, triggers included) whose volume reaches within radius of centre, in a
    // deterministic order.
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius);
    // The nearest collider hit along the segment, skipping triggers; null if none. A body without a
    // collider component (a vehicle's chassis) stops the ray but gives null too.
    Collider* raycast(const Vec3& from, const Vec3& to, Vec3* hitPoint = nullptr, Vec3* hitNormal = nullptr);

    // `listener` runs after every world step, once the poses are written back (a vehicle's wheels
    // are placed from the same step as its body). The id removes it again.
    int addStepListener(std::function<void()> listener);
    void removeStepListener(int id);

    // The scene object a body stands for (a collider's or rigid body's object); null for none.
    GameObject* objectOf(BodyId body) const;

    // Bodies tracked for scene components (colliders and rigid bodies), for tests and the scene explorer.
    std::size_t trackedCount() const;

    // Called by the components; not for the game.
    void attach(ShapeCollider& collider);
    void detach(ShapeCollider& collider);
    // A rigid body already bound to a body (a vehicle's chassis) is tracked as it is: its pose is
    // written back and trigger entries name its object.
    void attach(RigidBody& body);
    void detach(RigidBody& body);
    // Applies a changed enabled or kinematic flag at once.
    void refresh(ShapeCollider& collider);
    void refresh(RigidBody& body);
    // Every physics component made in this process counts here, so a system scans for new ones only
    // when something was made.
    static void noteComponentMade();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace rl::physics
