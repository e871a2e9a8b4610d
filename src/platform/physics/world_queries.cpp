// PhysicsWorld's questions about space: rays, sphere overlaps, and the explosion push.

#include "platform/physics/physics_world.h"

#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/closest_point.h"
#include "platform/physics/internal/world_impl.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <glm/geometric.hpp>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace rl::physics {

using internal::BodyRecord;
using internal::toBt;
using internal::toGlm;

namespace {

// Keeps only the nearest hit along the segment, with triggers optionally let through.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool passTriggers)
        : ClosestRayResultCallback(from, to), skipTriggers(passTriggers) {
        // Bullet tests group against mask in both directions. With a mask of -1 this side accepts
        // any group, so the collider's own GroupQuery bit decides whether the ray sees it.
        m_collisionFilterGroup = internal::GroupQuery;
        m_collisionFilterMask = -1;
        // The default approximate ray test is off by centimetres on large boxes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Runs before the narrow phase, so a skipped trigger can't become the closest hit and hide a
    // solid body behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(skipTriggers && !object->hasContactResponse());
    }

    bool skipTriggers;
};

// Every enabled collider whose bounds reach the query box.
struct CandidateCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        // The same bit that admits a collider to ray tests, so both kinds of query respect one
        // filter.
        if (proxy->m_collisionFilterMask & internal::GroupQuery)
            found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Returning true carries on the search; overlaps need all candidates, not the first.
        return true;
    }

    std::vector<const btCollisionObject*> found;
};

// Whether any triangle of a heightfield or mesh reaches within radius of centre (body frame).
struct TriangleReachCallback : btTriangleCallback {
    TriangleReachCallback(glm::vec3 sphereCentre, float radius)
        : centre(sphereCentre), radiusSquared(radius * radius) {}

    void processTriangle(btVector3* triangle, int, int) override {
        // The callback has no way to stop the triangle walk, so once one triangle is in reach the
        // rest are passed over cheaply.
        if (reached) return;
        const glm::vec3 closest = internal::closestPointOnTriangle(centre, toGlm(triangle[0]),
                                                                   toGlm(triangle[1]), toGlm(triangle[2]));
        const glm::vec3 offset = closest - centre;
        // Squared lengths save a root, and <= counts a sphere that just touches.
        reached = glm::dot(offset, offset) <= radiusSquared;
    }

    glm::vec3 centre;
    float radiusSquared;
    bool reached = false;
};

// Convex shapes are measured by one closest point, others triangle by triangle. Both work in a
// local frame, which leaves distances unchanged, so the radius needs no conversion.
bool sphereReaches(const BodyRecord& record, glm::vec3 centre, float radius) {
    if (record.shape.isConvex()) {
        const glm::vec3 local = toGlm(record.frameTransform().invXform(toBt(centre)));
        const glm::vec3 offset = internal::closestPointOnShape(record.shape, local) - local;
        return glm::dot(offset, offset) <= radius * radius;
    }
    // Heightfields and meshes hand out their triangles in the body's own (scaled) frame.
    const btVector3 local = record.body->getWorldTransform().invXform(toBt(centre));
    const btVector3 reach(radius, radius, radius);
    TriangleReachCallback triangles(toGlm(local), radius);
    // The cast relies on every shape that isn't convex being a btConcaveShape. The box around the
    // sphere limits which triangles are visited; the callback then does the exact test.
    static_cast<const btConcaveShape*>(record.built.shape.get())
        ->processAllTriangles(&triangles, local - reach, local + reach);
    return triangles.reached;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to, bool skipTriggers) const {
    const btVector3 start = internal::checkedVector(from, "ray start");
    const btVector3 end = internal::checkedVector(to, "ray end");
    // A ray of no length has no direction to test along, so it counts as a miss.
    if (start == end) return std::nullopt;
    RayCallback callback(start, end, skipTriggers);
    m_impl->world.rayTest(start, end, callback);
    if (!callback.hasHit()) return std::nullopt;
    const BodyRecord* record = m_impl->find(callback.m_collisionObject);
    if (!record) return std::nullopt;
    glm::vec3 normal = toGlm(callback.m_hitNormalWorld);
    const float length = glm::length(normal);
    // A zero normal stays zero instead of turning into NaN by the division; the flip below then
    // leaves it alone.
    normal = length > 0.0f ? normal / length : glm::vec3(0.0f);
    // A mesh seen from behind reports the face's own normal.
    if (glm::dot(normal, to - from) > 0.0f) normal = -normal;
    return RaycastHit{record->id, toGlm(callback.m_hitPointWorld), normal, callback.m_closestHitFraction};
}

std::vector<BodyId> PhysicsWorld::overlapSphere(glm::vec3 centre, float radius) const {
    const btVector3 origin = internal::checkedVector(centre, "sphere centre");
    // NaN needs the isfinite test, since it would pass radius < 0. A radius of 0 is valid and asks
    // which bodies contain or touch the point.
    if (!std::isfinite(radius) || radius < 0.0f)
        throw std::invalid_argument("physics: an overlap sphere needs a radius of 0 or more");
    // The broadphase narrows the search, then each shape is measured exactly (Bullet's own
    // contact test rounds box edges and is slow against terrain).
    const btVector3 reach(radius, radius, radius);
    CandidateCallback candidates;
    m_impl->broadphase.aabbTest(origin - reach, origin + reach, candidates);
    std::vector<BodyId> ids;
    for (const btCollisionObject* object : candidates.found) {
        const BodyRecord* record = m_impl->find(object);
        // Bounds may overlap where shapes don't, so a candidate counts only once its collider is
        // enabled and its real shape is within the radius.
        if (record && record->colliderEnabled && sphereReaches(*record, centre, radius))
            ids.push_back(record->id);
    }
    // unique removes only neighbouring duplicates, so the sort must come first. It also makes the
    // result ascending by id, independent of broadphase order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Pushes at the point of the shape nearest the centre, fading linearly to nothing at the radius.
// Bodies that aren't dynamic, or are kinematic, are left untouched, as is everything when the
// radius is 0 or less.
void PhysicsWorld::addExplosionForce(BodyId id, float force, glm::vec3 centre, float radius,
                                     float upwardsModifier) {
    BodyRecord& record = m_impl->get(id);
    internal::checkedVector(centre, "explosion centre");
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier))
        throw std::invalid_argument("physics: explosion force, radius and modifier must be finite");
    if (record.kind != BodyKind::Dynamic || record.kinematic || radius <= 0.0f) return;

    const btTransform frame = record.frameTransform();
    const glm::vec3 localCentre = toGlm(frame.invXform(toBt(centre)));
    const glm::vec3 closest = toGlm(frame(toBt(internal::closestPointOnShape(record.shape, localCentre))));
    const float distance = glm::length(closest - centre);
    if (distance >= radius) return;

    // Only the direction uses the lowered centre; the distance above is from the true one, so the
    // modifier tilts the push without changing its strength. With a centre at y = 1 and a modifier
    // of 2, the push comes from y = -1.
    const glm::vec3 lowered = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = closest - lowered;
    // normalize would yield NaN for a zero vector, so when the nearest point coincides with the
    // lowered centre the centre of mass gives the direction, and failing that, straight up.
    if (glm::length(direction) < 1e-6f) direction = toGlm(record.body->getCenterOfMassPosition()) - lowered;
    if (glm::length(direction) < 1e-6f) direction = glm::vec3(0.0f, 1.0f, 0.0f);
    // For force 100, radius 10 and distance 4 the impulse is 100 * (1 - 0.4) = 60.
    const glm::vec3 impulse = glm::normalize(direction) * (force * (1.0f - distance / radius));
    // Bullet takes the offset from the centre of mass, so an off-centre push also spins the body.
    record.body->applyImpulse(toBt(impulse), toBt(closest) - record.body->getCenterOfMassPosition());
    // A sleeping body isn't integrated, so without waking it the new velocity would not move it.
    record.body->activate(true);
}

}  // namespace rl::physics
