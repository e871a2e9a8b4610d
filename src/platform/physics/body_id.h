#pragma once
// Handle of a body in a PhysicsWorld. Handles are never reused within a world.

#include <compare>
#include <cstdint>
#include <functional>

namespace rl::physics {

struct BodyId {
    uint32_t value = 0;  // 0 = none; 1, 2, 3 ... in order of creation

    explicit operator bool() const { return value != 0; }
    // clang-tidy 14 reads the defaulted comparison's own zero as a null pointer.
    auto operator<=>(const BodyId&) const = default;  // NOLINT(modernize-use-nullptr)
};

}  // namespace rl::physics

template <>
struct std::hash<rl::physics::BodyId> {
    std::size_t operator()(rl::physics::BodyId id) const noexcept { return std::hash<uint32_t>{}(id.value); }
};
