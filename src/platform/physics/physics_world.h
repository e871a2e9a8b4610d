#pragma once
// A standalone rigid-body world with integer handles. The caller owns the clock: each step() is
// exactly one simulation step of the given length (the frame loop calls it at 0.02 s).
//
// Bodies come in three kinds: static colliders (terrain, road, props), dynamic bodies (moved by
// the simulation, or frozen while kinematic) and trigger volumes (report entries, push nothing).
// Every call naming a body that does not exist throws std::invalid_argument.

#include "platform/physics/body_id.h"
#include "platform/physics/pose.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/shape.h"
#include "platform/physics/trigger_entry.h"
#include "platform/physics/world_settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace rl::physics {

enum class BodyKind { Static, Dynamic, Trigger };

class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of dt seconds (typically 0.02), no substeps; then the trigger entries.
    // dt <= 0 does nothing. Throws std::invalid_argument for a dt that is not finite.
    void step(float dt);
    // Steps taken so far.
    uint64_t stepCount() const;

    // A collider that never moves by itself. Any shape. userData is the caller's (a scene object).
    BodyId addStatic(const Shape& shape, const Pose& pose, uint64_t userData);
    // A body moved by the simulation; box, sphere or capsule; mass in kg (> 0), centre of mass at the pose.
    BodyId addDynamic(const Shape& shape, const Pose& pose, float mass, uint64_t userData);
    // A volume that reports dynamic bodies marked canEnterTriggers entering it; box or sphere.
    BodyId addTrigger(const Shape& shape, const Pose& pose, uint64_t userData);
    // Throws std::invalid_argument for the body of a VehicleBody (destroy the vehicle instead).
    void removeBody(BodyId id);
    bool contains(BodyId id) const;
    // Live bodies.
    std::size_t bodyCount() const;
    // Counts every body added or removed and every change of who pairs with whom (trigger entering,
    // collider switched): the same count, the same bodies and filters.
    std::uint64_t membershipChanges() const;

    BodyKind kind(BodyId id) const;
    uint64_t userData(BodyId id) const;
    void setUserData(BodyId id, uint64_t userData);
    const Shape& shape(BodyId id) const;
    // kg; 0 for static bodies and triggers.
    float mass(BodyId id) const;

    // Only dynamic bodies marked so pair with triggers (vehicles). Default false.
    void setCanEnterTriggers(BodyId id, bool canEnter);
    bool canEnterTriggers(BodyId id) const;

    // A kinematic body ignores forces and keeps its pose until moved by setPose. Releasing it
    // resumes the simulation from rest. Dynamic bodies only (std::invalid_argument otherwise).
    void setKinematic(BodyId id, bool kinematic);
    bool isKinematic(BodyId id) const;

    // A disabled collider collides with nothing, is no trigger and is not found by queries.
    // A dynamic body keeps moving (it falls through everything). Default enabled.
    void setColliderEnabled(BodyId id, bool enabled);
    bool colliderEnabled(BodyId id) const;

    Pose pose(BodyId id) const;
    // Teleport. resetVelocity clears linear and angular velocity and pending forces.
    void setPose(BodyId id, const Pose& pose, bool resetVelocity);

    // Velocities, forces and impulses: the setters take dynamic bodies only (std::invalid_argument
    // otherwise) and are ignored while the body is kinematic.

    // m/s of the centre of mass; zero for static bodies and triggers.
    glm::vec3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, glm::vec3 velocity);
    // rad/s about world axes.
    glm::vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, glm::vec3 velocity);
    // Newtons at the centre of mass, for the next step only.
    void addForce(BodyId id, glm::vec3 force);
    // N*s at the centre of mass; changes the velocity at once.
    void addImpulse(BodyId id, glm::vec3 impulse);
    // N*s at a world point (adds spin).
    void addImpulseAtPoint(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint);

    // Pairs (trigger, body) that began touching during the last step, each entry once, ordered by
    // trigger then body. A body staying inside is not reported again; leaving and coming back is.
    // Judged on the shapes, not their bounds: never before they touch, at most one step after
    // (a body that was not yet within a few centimetres of the trigger when the step began).
    const std::vector<TriggerEntry>& entries() const;

    // Every enabled collider (triggers included) whose shape reaches within radius (metres, >= 0)
    // of centre, measured on the shape itself, not its bounds; ordered by BodyId.
    std::vector<BodyId> overlapSphere(glm::vec3 centre, float radius) const;
    // The closest enabled collider along the segment, or nothing. skipTriggers ignores triggers.
    std::optional<RaycastHit> raycast(glm::vec3 from, glm::vec3 to, bool skipTriggers) const;

    // A radial push, as common engines do it. With p the body's point closest to centre and
    // d = |p - centre|, the body gets the impulse
    //     force * (1 - d / radius) * normalize(p - (centre - (0, upwardsModifier, 0)))
    // applied at p (N*s; force 20 and radius 10 are typical). Nothing when d >= radius or radius <= 0;
    // a centre inside the body gives p = centre, d = 0. When p coincides with the lowered centre the
    // push goes from the lowered centre to the body's centre of mass, or straight up.
    // Kinematic, static and trigger bodies are not moved.
    void addExplosionForce(BodyId id, float force, glm::vec3 centre, float radius, float upwardsModifier);

    // Opaque; defined inside the physics layer.
    struct Impl;

private:
    friend class VehicleBody;
    std::shared_ptr<Impl> m_impl;
};

}  // namespace rl::physics
