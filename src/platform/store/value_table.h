#pragma once
// The store's in-memory copy: one slot per key name ever asked for, values kept in flat vectors so
// that a read through a handle is a bounds check and an index.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rl {

// What a key holds. None: asked for by name but never stored.
enum class ValueKind : std::uint8_t { None = 0, Int = 1, String = 2 };

class ValueTable {
public:
    // The slot of a name, made on first use. Slots are never removed, so indices stay valid.
    std::uint32_t slot(std::string_view name);
    // The slot of a name if one was made; never makes one.
    std::optional<std::uint32_t> find(std::string_view name) const;

    std::size_t size() const { return m_names.size(); }

    // 0 unless the slot holds an integer (also 0 for an index out of range).
    std::int32_t intAt(std::uint32_t index) const { return index < m_ints.size() ? m_ints[index] : 0; }
    // "" unless the slot holds a string.
    const std::string& stringAt(std::uint32_t index) const;
    ValueKind kindAt(std::uint32_t index) const { return m_kinds[index]; }
    const std::string& nameAt(std::uint32_t index) const { return m_names[index]; }

    // Store a value; false when the slot already held exactly that (nothing changed).
    bool setInt(std::uint32_t index, std::int32_t value);
    bool setString(std::uint32_t index, std::string value);

    // Puts back a slot as it was, None included (a transaction undone).
    void restore(std::uint32_t index, ValueKind kind, std::int32_t ivalue, std::string svalue);

    // Forget every value but keep the slots, so handles given out before stay valid.
    void clearValues();

    // Names that hold a value, sorted.
    std::vector<std::string> presentNames() const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> m_index;
    std::vector<std::string> m_names;
    std::vector<ValueKind> m_kinds;
    // An integer slot's value is in m_ints and its string is ""; a string slot's the reverse. So a
    // read of the other kind falls out as 0 or "" with no branch on the kind.
    std::vector<std::int32_t> m_ints;
    std::vector<std::string> m_strings;
};

}  // namespace rl
