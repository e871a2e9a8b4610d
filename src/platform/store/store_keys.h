#pragma once
// Handles to preference keys, resolved once by name so that a per-frame read is an index.

#include <cstdint>
#include <limits>

namespace rl {

// Handle to a key read and written as a 32-bit integer. Valid for the life of the store that made it.
struct IntKey {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();  // slot in the store's table
};

// Handle to a key read and written as a string. Valid for the life of the store that made it.
struct StrKey {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();  // slot in the store's table
};

}  // namespace rl
