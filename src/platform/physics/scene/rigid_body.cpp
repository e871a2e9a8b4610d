/*
 * Forwards a rigid body component's motion calls to the body that stands for it in the physics
 * world. Velocity, force and explosion calls each look the world up again through liveWorld, and
 * read zero or do nothing while it gives null. The kinematic flag and the object's pose are stored
 * on the scene side first, so setKinematic and teleport have an effect even without a body.
 */
#include "platform/physics/scene/rigid_body.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/physics_system.h"

namespace rl::physics {
namespace {

// The world that holds this component's body now, or null (no body yet, or no physics system).
PhysicsWorld* liveWorld(const RigidBody& rb, bool attached) {
    // The attached flag is tested first, so engine() is asked for only when the physics system
    // knows this component.
    if (!attached || !rb.body()) return nullptr;
    PhysicsSystem* system = PhysicsSystem::of(rb.engine());
    // The stored id can outlive its body, so the world is asked whether it still holds it before a
    // caller uses the id.
    if (!system || !system->world().contains(rb.body())) return nullptr;
    return &system->world();
}

Value vectorValue(const Vec3& v) { return Value(VectorValue{{v.x, v.y, v.z}}); }

}  // namespace

const ClassInfo& RigidBody::classInfo() {
    static const ClassInfo info =
        ClassBuilder<RigidBody>("RigidBody")
            .field("mass", &RigidBody::mass)
            .property(
                "kinematic", [](RigidBody& b) { return Value(b.isKinematic()); },
                [](RigidBody& b, const Value& v) {
                    if (!v.isBool()) return false;
                    b.setKinematic(v.asBool());
                    return true;
                })
            .property("velocity", [](RigidBody& b) { return vectorValue(b.velocity()); })
            .property("enabled", [](RigidBody& b) { return Value(b.enabled()); })
            .build();
    return info;
}

RigidBody::RigidBody() { PhysicsSystem::noteComponentMade(); }

RigidBody::~RigidBody() {
    if (!m_attached) return;
    if (PhysicsSystem* system = PhysicsSystem::of(engine())) system->detach(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    // Stored before refresh, which gets only the component and so has to find the new value there;
    // unattached, the flag simply waits.
    m_kinematic = kinematic;
    if (!m_attached) return;
    if (PhysicsSystem* system = PhysicsSystem::of(engine())) system->refresh(*this);
}

Vec3 RigidBody::velocity() const {
    const PhysicsWorld* world = liveWorld(*this, m_attached);
    return world ? world->linearVelocity(m_body) : Vec3(0.0f);
}

void RigidBody::setVelocity(const Vec3& v) {
    if (PhysicsWorld* world = liveWorld(*this, m_attached)) world->setLinearVelocity(m_body, v);
}

Vec3 RigidBody::angularVelocity() const {
    const PhysicsWorld* world = liveWorld(*this, m_attached);
    return world ? world->angularVelocity(m_body) : Vec3(0.0f);
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (PhysicsWorld* world = liveWorld(*this, m_attached)) world->setAngularVelocity(m_body, w);
}

void RigidBody::addForce(const Vec3& newtons) {
    if (PhysicsWorld* world = liveWorld(*this, m_attached)) world->addForce(m_body, newtons);
}

void RigidBody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier) {
    if (PhysicsWorld* world = liveWorld(*this, m_attached))
        world->addExplosionForce(m_body, force, centre, radius, upwardsModifier);
}

void RigidBody::teleport(const Vec3& position, const Quat& rotation) {
    gameObject().setPosition(position);
    gameObject().setRotation(rotation);
    // The pose is read back from the object, not taken from the arguments, so the body gets what
    // the setters left there.
    if (PhysicsWorld* world = liveWorld(*this, m_attached))
        world->setPose(m_body, Pose{gameObject().position(), gameObject().rotation()}, true);
}

}  // namespace rl::physics
