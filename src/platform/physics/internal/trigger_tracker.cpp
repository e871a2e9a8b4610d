#include "platform/physics/internal/trigger_tracker.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace rl::physics::internal {

void TriggerTracker::update(btDispatcher& dispatcher,
                            const std::function<uint32_t(const btCollisionObject*)>& triggerIdOf,
                            const std::function<uint32_t(const btCollisionObject*)>& bodyIdOf) {
    m_entries.clear();
    m_scratch.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        uint32_t trigger = triggerIdOf(manifold->getBody0());
        const btCollisionObject* other = manifold->getBody1();
        if (trigger == 0) {
            trigger = triggerIdOf(manifold->getBody1());
            other = manifold->getBody0();
        }
        // Only triggers and the bodies allowed to enter them pair (collision groups).
        if (trigger == 0 || triggerIdOf(other) != 0) continue;
        const uint64_t pair = key(trigger, bodyIdOf(other));
        // Bullet keeps points a little before they touch: require a real touch to begin, but keep
        // a pair already touching while the manifold holds any point.
        bool touching = std::binary_search(m_touching.begin(), m_touching.end(), pair);
        // The step found its points before it moved the bodies: measure them again at the poses the
        // step ended with. (Bullet's own refresh would also drop points of a body sliding on fast.)
        const btTransform& a = manifold->getBody0()->getWorldTransform();
        const btTransform& b = manifold->getBody1()->getWorldTransform();
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            touching = (a(point.m_localPointA) - b(point.m_localPointB)).dot(point.m_normalWorldOnB) <= 0.0f;
        }
        if (touching) m_scratch.push_back(pair);
    }
    // A compound body has one manifold per child shape.
    std::sort(m_scratch.begin(), m_scratch.end());
    m_scratch.erase(std::unique(m_scratch.begin(), m_scratch.end()), m_scratch.end());
    for (uint64_t pair : m_scratch) {
        if (!std::binary_search(m_touching.begin(), m_touching.end(), pair))
            m_entries.push_back({BodyId{uint32_t(pair >> 32)}, BodyId{uint32_t(pair & 0xffffffffu)}});
    }
    m_touching.swap(m_scratch);
}

void TriggerTracker::forget(BodyId id) {
    std::erase_if(m_touching, [id](uint64_t pair) {
        return uint32_t(pair >> 32) == id.value || uint32_t(pair & 0xffffffffu) == id.value;
    });
}

}  // namespace rl::physics::internal
