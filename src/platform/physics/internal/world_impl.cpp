#include "platform/physics/internal/world_impl.h"

#include "platform/physics/internal/bullet_convert.h"

#include <stdexcept>
#include <string>

namespace rl::physics {

using internal::BodyRecord;

namespace {

void clearMotion(btRigidBody& body) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
}

}  // namespace

PhysicsWorld::Impl::Impl(const WorldSettings& settings) {
    world.setGravity(internal::checkedVector(settings.gravity, "gravity"));
    // Static colliders sleep; only moving objects need their bounds recomputed each step.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world destructor touches every object still in it: take them out first.
    for (auto& record : bodies) {
        if (record) world.removeRigidBody(record->body.get());
    }
}

BodyRecord& PhysicsWorld::Impl::get(BodyId id) {
    return const_cast<BodyRecord&>(static_cast<const Impl&>(*this).get(id));
}

const BodyRecord& PhysicsWorld::Impl::get(BodyId id) const {
    if (id.value == 0 || id.value > bodies.size() || !bodies[id.value - 1])
        throw std::invalid_argument("physics: no body " + std::to_string(id.value));
    return *bodies[id.value - 1];
}

BodyRecord& PhysicsWorld::Impl::getDynamic(BodyId id, const char* operation) {
    BodyRecord& record = get(id);
    if (record.kind != BodyKind::Dynamic)
        throw std::invalid_argument(std::string("physics: ") + operation + " needs a dynamic body, body " +
                                    std::to_string(id.value) + " is not one");
    return record;
}

const BodyRecord* PhysicsWorld::Impl::find(const btCollisionObject* object) const {
    const int index = object->getUserIndex();
    if (index <= 0 || static_cast<std::size_t>(index) > bodies.size()) return nullptr;
    const BodyRecord* record = bodies[static_cast<std::size_t>(index) - 1].get();
    return record && record->body.get() == object ? record : nullptr;
}

BodyId PhysicsWorld::Impl::add(BodyKind kind, const Shape& shape, const Pose& pose, float mass,
                               uint64_t userData, glm::vec3 centreOfMass) {
    const btTransform frame = internal::toTransform(pose);
    if (kind != BodyKind::Static && !shape.isConvex())
        throw std::invalid_argument("physics: only static bodies may be heightfields or triangle meshes");
    if (kind == BodyKind::Trigger && shape.type() == ShapeType::Capsule)
        throw std::invalid_argument("physics: a trigger is a box or a sphere");
    if (kind == BodyKind::Dynamic && !(mass > 0.0f && mass < 1e30f))
        throw std::invalid_argument("physics: a dynamic body needs a positive mass");
    if (bodies.size() >= UINT32_MAX - 1) throw std::length_error("physics: out of body ids");

    auto record = std::make_unique<BodyRecord>();
    record->id = BodyId{static_cast<uint32_t>(bodies.size() + 1)};
    record->kind = kind;
    record->userData = userData;
    record->shape = shape;
    record->built = internal::buildShape(shape, centreOfMass);
    // Bullet rounds box edges by its collision margin (4 cm); a trigger pushes nothing, so it can
    // afford near-sharp edges and fire only on the true shape. (No margin at all breaks ray tests.)
    if (kind == BodyKind::Trigger && shape.type() == ShapeType::Box) record->built.shape->setMargin(0.001f);
    record->mass = kind == BodyKind::Dynamic ? mass : 0.0f;
    if (record->mass > 0.0f) record->built.shape->calculateLocalInertia(record->mass, record->inertia);

    btRigidBody::btRigidBodyConstructionInfo info(record->mass, nullptr, record->built.shape.get(),
                                                  record->inertia);
    info.m_startWorldTransform = frame * record->built.frameToBody;
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserIndex(static_cast<int>(record->id.value));
    if (kind == BodyKind::Trigger)
        record->body->setCollisionFlags(record->body->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);

    BodyRecord& added = *record;
    if (added.built.rayGrid) griddedMeshes.push_back(added.body.get());
    bodies.push_back(std::move(record));
    ++liveBodies;
    addToWorld(added);
    if (kind != BodyKind::Dynamic) stepsSinceStaticAdded = 0;
    return added.id;
}

void PhysicsWorld::Impl::addToWorld(BodyRecord& record) {
    ++membershipChanges;
    const internal::CollisionFilter filter =
        record.colliderEnabled ? record.filter() : internal::CollisionFilter{};
    world.addRigidBody(record.body.get(), filter.group, filter.mask);
    if (record.kind != BodyKind::Dynamic) {
        // Asleep, a static collider's bounds are computed once instead of every step.
        record.body->forceActivationState(ISLAND_SLEEPING);
    } else if (record.kinematic) {
        record.body->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsWorld::Impl::remove(BodyId id) {
    BodyRecord& record = get(id);
    ++membershipChanges;
    world.removeRigidBody(record.body.get());
    std::erase(griddedMeshes, record.body.get());
    triggers.forget(id);
    bodies[id.value - 1].reset();
    --liveBodies;
}

void PhysicsWorld::Impl::setKinematic(BodyId id, bool kinematic) {
    BodyRecord& record = getDynamic(id, "setKinematic");
    if (record.kinematic == kinematic) return;
    btRigidBody& body = *record.body;
    record.kinematic = kinematic;
    // Changed in place, not by taking the body out of the world: that would drop its contacts and
    // report the triggers it sits in as entered again.
    clearMotion(body);
    if (kinematic) {
        // Zero mass so that nothing the solver does can move it; Bullet marks a massless body static,
        // which a kinematic one is not.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(record.mass, record.inertia);
        body.updateInertiaTensor();
        body.setGravity(world.getGravity());
        body.forceActivationState(record.ownedByVehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
}

void PhysicsWorld::Impl::teleport(BodyId id, const Pose& pose, bool resetVelocity) {
    BodyRecord& record = get(id);
    const btTransform transform = internal::toTransform(pose) * record.built.frameToBody;
    btRigidBody& body = *record.body;
    body.setWorldTransform(transform);
    // Also the previous pose, so a kinematic body does not read the jump as a velocity.
    body.setInterpolationWorldTransform(transform);
    if (resetVelocity) clearMotion(body);
    if (record.kind == BodyKind::Dynamic && !record.kinematic) body.activate(true);
    world.updateSingleAabb(&body);
}

void PhysicsWorld::Impl::step(float dt) {
    // No substeps: maxSubSteps 0 makes Bullet take exactly one step of dt.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    triggers.update(
        dispatcher,
        [this](const btCollisionObject* object) -> uint32_t {
            const BodyRecord* record = find(object);
            return record && record->kind == BodyKind::Trigger ? record->id.value : 0;
        },
        [this](const btCollisionObject* object) -> uint32_t {
            const BodyRecord* record = find(object);
            return record ? record->id.value : 0;
        });
    if (stepsSinceStaticAdded >= 0 && ++stepsSinceStaticAdded > 2) {
        // The broadphase moves unmoving objects to its fixed tree a step or two after they are added,
        // one by one, which leaves the tree lopsided; rebuilding it once makes rays and pairs cheap.
        broadphase.optimize();
        stepsSinceStaticAdded = -1;
    }
}

}  // namespace rl::physics
