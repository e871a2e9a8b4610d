#pragma once
// A body the simulation moves. Its object's pose follows the body after each physics step; while
// kinematic the body follows the object instead (the game moves it by setting the pose).
// Made into a dynamic body by the physics system together with a ShapeCollider on the same object;
// without one it waits for an owner (the vehicle package binds it to a vehicle's chassis).

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/body_id.h"

namespace rl::physics {

class PhysicsSystem;

class RigidBody : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }
    RigidBody();
    ~RigidBody() override;

    float mass = 1.0f;  // kg; set before the object is first active

    bool isKinematic() const { return m_kinematic; }
    // A kinematic body stops moving and ignores forces; released, it starts again from rest.
    void setKinematic(bool kinematic);

    // Before the body exists (its first physics step) these read zero and the pushes are lost.
    Vec3 velocity() const;  // m/s
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // rad/s
    void setAngularVelocity(const Vec3& w);
    void addForce(const Vec3& newtons);
    // The radial push of an explosion (typical force 20, radius 10, upwards modifier 8).
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier);
    // Moves body and object together, clearing velocities.
    void teleport(const Vec3& position, const Quat& rotation);

    BodyId body() const { return m_body; }
    // Set by the physics system (and by the vehicle package, whose body it is).
    void bind(BodyId body) { m_body = body; }

private:
    friend class PhysicsSystem;
    BodyId m_body;
    bool m_kinematic = false;
    bool m_attached = false;  // known to its engine's physics system
};

}  // namespace rl::physics
