#pragma once
// Every scene object and component is an Object: it owns a slot in the object registry, so a
// Handle to it reads empty once it is destroyed instead of dangling.

#include <cstdint>
#include <string>
#include <vector>

namespace rl {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return m_slot; }
    std::uint32_t generation() const { return m_generation; }

private:
    std::uint32_t m_slot;
    std::uint32_t m_generation;
};

// Process-wide table of live objects: slot -> (object, generation).
class ObjectRegistry {
public:
    static Object* lookup(std::uint32_t slot, std::uint32_t generation);
    static std::size_t liveCount();

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeSlots();
};

}  // namespace rl
