#pragma once
// Private to the physics layer (includes Bullet): finds trigger entries by scanning the contact
// manifolds after a step. A pair starts touching when a contact point reaches zero distance and
// stays touching while its manifold keeps any point, so a body resting on a trigger's face does
// not flicker in and out. A body that was not yet within a few centimetres of the trigger when the
// step began is seen one step late (its manifold gets its first point in the next step).

#include "platform/physics/trigger_entry.h"

#include <cstdint>
#include <functional>
#include <vector>

class btDispatcher;
class btCollisionObject;

namespace rl::physics::internal {

class TriggerTracker {
public:
    // triggerIdOf gives the id of a trigger object (0 for anything else), bodyIdOf the id of any object.
    void update(btDispatcher& dispatcher,
                const std::function<uint32_t(const btCollisionObject*)>& triggerIdOf,
                const std::function<uint32_t(const btCollisionObject*)>& bodyIdOf);
    // Forgets every pair with this body or trigger, so that a later touch is a new entry.
    void forget(BodyId id);

    const std::vector<TriggerEntry>& entries() const { return m_entries; }

private:
    static uint64_t key(uint32_t trigger, uint32_t body) { return (uint64_t(trigger) << 32) | body; }

    std::vector<uint64_t> m_touching;  // sorted pairs touching after the last step
    std::vector<uint64_t> m_scratch;
    std::vector<TriggerEntry> m_entries;
};

}  // namespace rl::physics::internal
