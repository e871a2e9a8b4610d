/*
 * Forwards the public physics calls to the shared Impl, which owns the Bullet world and the body
 * records. Calls that take an id look its record up through get or getDynamic, which throw for a
 * body that is gone or of the wrong kind; contains is the one that answers without throwing.
 * Setters that alter what a body collides with take it out of the world and add it again, while
 * motion setters write to the Bullet body and wake it. Trigger entries are refreshed by step and
 * read afterwards through entries.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/world_impl.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace rl::physics {

using internal::BodyRecord;
using internal::checkedVector;
using internal::toBt;
using internal::toGlm;

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : m_impl(std::make_shared<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    // Tested first because NaN would slip past the comparison below.
    if (!std::isfinite(dt)) throw std::invalid_argument("physics: step length is not a finite number");
    // Nothing runs for a zero or negative length, so stepCount() and entries() still describe the
    // last real step.
    if (dt <= 0.0f) return;
    m_impl->step(dt);
}

uint64_t PhysicsWorld::stepCount() const { return m_impl->steps; }

BodyId PhysicsWorld::addStatic(const Shape& shape, const Pose& pose, uint64_t userData) {
    return m_impl->add(BodyKind::Static, shape, pose, 0.0f, userData);
}

BodyId PhysicsWorld::addDynamic(const Shape& shape, const Pose& pose, float mass, uint64_t userData) {
    return m_impl->add(BodyKind::Dynamic, shape, pose, mass, userData);
}

// Impl::add accepts only boxes and spheres here and throws for other shapes.
BodyId PhysicsWorld::addTrigger(const Shape& shape, const Pose& pose, uint64_t userData) {
    return m_impl->add(BodyKind::Trigger, shape, pose, 0.0f, userData);
}

void PhysicsWorld::removeBody(BodyId id) {
    if (m_impl->get(id).ownedByVehicle)
        throw std::invalid_argument("physics: body " + std::to_string(id.value) +
                                    " belongs to a vehicle; destroy the VehicleBody instead");
    m_impl->remove(id);
}

// Ids are slot numbers plus one, so id 3 is slot 2. Removal leaves the slot null and new bodies
// are appended, so an old id does not come to name another body.
bool PhysicsWorld::contains(BodyId id) const {
    return id.value != 0 && id.value <= m_impl->bodies.size() && m_impl->bodies[id.value - 1];
}

// Adding three bodies and removing one gives 2, while the slot vector still has size 3.
std::size_t PhysicsWorld::bodyCount() const { return m_impl->liveBodies; }

BodyKind PhysicsWorld::kind(BodyId id) const { return m_impl->get(id).kind; }

uint64_t PhysicsWorld::userData(BodyId id) const { return m_impl->get(id).userData; }

// Also goes up when a filter change adds a body again, not just on creation and removal.
std::uint64_t PhysicsWorld::membershipChanges() const { return m_impl->membershipChanges; }

void PhysicsWorld::setUserData(BodyId id, uint64_t userData) { m_impl->get(id).userData = userData; }

// The reference lasts until the body is removed; adding other bodies does not move its record.
const Shape& PhysicsWorld::shape(BodyId id) const { return m_impl->get(id).shape; }

// Read from the record, so a kinematic body reports its dynamic mass although Bullet holds zero
// for it meanwhile.
float PhysicsWorld::mass(BodyId id) const { return m_impl->get(id).mass; }

void PhysicsWorld::setCanEnterTriggers(BodyId id, bool canEnter) {
    BodyRecord& record = m_impl->getDynamic(id, "setCanEnterTriggers");
    if (record.canEnterTriggers == canEnter) return;
    // The broadphase reads the filter when an object is added: add it again.
    m_impl->world.removeRigidBody(record.body.get());
    // Drops remembered pairs, so a body still inside a trigger when allowed back in counts as a
    // new entry.
    m_impl->triggers.forget(id);
    record.canEnterTriggers = canEnter;
    // Must follow the assignment, because addToWorld derives the filter from the record.
    m_impl->addToWorld(record);
}

bool PhysicsWorld::canEnterTriggers(BodyId id) const { return m_impl->get(id).canEnterTriggers; }

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) { m_impl->setKinematic(id, kinematic); }

bool PhysicsWorld::isKinematic(BodyId id) const { return m_impl->get(id).kinematic; }

// Works on every kind. A disabled body stays in the world with an empty filter, so a dynamic one
// keeps moving but meets nothing.
void PhysicsWorld::setColliderEnabled(BodyId id, bool enabled) {
    BodyRecord& record = m_impl->get(id);
    if (record.colliderEnabled == enabled) return;
    m_impl->world.removeRigidBody(record.body.get());
    m_impl->triggers.forget(id);
    record.colliderEnabled = enabled;
    m_impl->addToWorld(record);
    // A sleeping body would not notice that its support vanished or that it now overlaps
    // something.
    if (record.kind == BodyKind::Dynamic && !record.kinematic) record.body->activate(true);
}

bool PhysicsWorld::colliderEnabled(BodyId id) const { return m_impl->get(id).colliderEnabled; }

Pose PhysicsWorld::pose(BodyId id) const { return internal::toPose(m_impl->get(id).frameTransform()); }

// The pose is in the frame the body was added with, not at its centre of mass; teleport applies
// frameToBody.
void PhysicsWorld::setPose(BodyId id, const Pose& pose, bool resetVelocity) {
    m_impl->teleport(id, pose, resetVelocity);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    return toGlm(m_impl->get(id).body->getLinearVelocity());
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord& record = m_impl->getDynamic(id, "setLinearVelocity");
    // A kinematic body ignores the call silently, before the vector is checked, whereas a static
    // body or trigger has already thrown. The setters below behave alike.
    if (record.kinematic) return;
    record.body->setLinearVelocity(checkedVector(velocity, "velocity"));
    record.body->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    return toGlm(m_impl->get(id).body->getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord& record = m_impl->getDynamic(id, "setAngularVelocity");
    if (record.kinematic) return;
    record.body->setAngularVelocity(checkedVector(velocity, "angular velocity"));
    record.body->activate(true);
}

void PhysicsWorld::addForce(BodyId id, glm::vec3 force) {
    BodyRecord& record = m_impl->getDynamic(id, "addForce");
    if (record.kinematic) return;
    // Forces add up until the next step uses and clears them: 10 on a mass of 2 over a 0.1 step
    // adds 0.5 to the speed.
    record.body->applyCentralForce(checkedVector(force, "force"));
    record.body->activate(true);
}

void PhysicsWorld::addImpulse(BodyId id, glm::vec3 impulse) {
    BodyRecord& record = m_impl->getDynamic(id, "addImpulse");
    if (record.kinematic) return;
    // Changes the velocity at once, whatever the step length: 10 on a mass of 2 adds 5.
    record.body->applyCentralImpulse(checkedVector(impulse, "impulse"));
    record.body->activate(true);
}

void PhysicsWorld::addImpulseAtPoint(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint) {
    BodyRecord& record = m_impl->getDynamic(id, "addImpulseAtPoint");
    if (record.kinematic) return;
    const btVector3 point = checkedVector(worldPoint, "impulse point");
    // Bullet wants the arm from the centre of mass in world axes: a point at x = 1 with the centre
    // at 0.25 gives 0.75. An impulse off the centre also adds spin.
    record.body->applyImpulse(checkedVector(impulse, "impulse"),
                              point - record.body->getCenterOfMassPosition());
    record.body->activate(true);
}

// The next step that runs replaces the contents, so copy whatever must last longer.
const std::vector<TriggerEntry>& PhysicsWorld::entries() const { return m_impl->triggers.entries(); }

}  // namespace rl::physics
