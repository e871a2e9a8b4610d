/*
 * Hands each Object a numbered slot on construction and takes it back on destruction. A lookup
 * finds an object only while both its slot and its generation match the shared table, so a stale
 * pair gives null.
 */
#include "platform/engine/object.h"

namespace rl {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    static std::vector<Slot> table(1);  // slot 0 stays empty: a default Handle is null
    return table;
}

std::vector<std::uint32_t>& ObjectRegistry::freeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

Object* ObjectRegistry::lookup(std::uint32_t slot, std::uint32_t generation) {
    auto& table = slots();
    if (slot == 0 || slot >= table.size()) return nullptr;
    const Slot& s = table[slot];
    return s.generation == generation ? s.object : nullptr;
}

// Slot 0 is never handed out, so 4 slots with 1 free give 4 - 1 - 1 = 2.
std::size_t ObjectRegistry::liveCount() { return slots().size() - 1 - freeSlots().size(); }

Object::Object() {
    auto& table = ObjectRegistry::slots();
    auto& free = ObjectRegistry::freeSlots();
    if (!free.empty()) {
        m_slot = free.back();
        free.pop_back();
    } else {
        m_slot = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    }
    table[m_slot].object = this;
    m_generation = table[m_slot].generation;
}

Object::~Object() {
    auto& slot = ObjectRegistry::slots()[m_slot];
    slot.object = nullptr;
    // Makes lookups with the old generation fail after the slot is reused.
    ++slot.generation;
    ObjectRegistry::freeSlots().push_back(m_slot);
}

}  // namespace rl
