/*
 * Names map through a hash index to slot numbers, and a slot number indexes four parallel vectors
 * that grow together in slot(). The setters, restore included, index without a bounds check, so
 * they need a number that slot() or find() returned.
 */
#include "platform/store/value_table.h"

#include <algorithm>

namespace rl {

std::uint32_t ValueTable::slot(std::string_view name) {
    if (auto found = find(name)) return *found;
    // Taken before the appends, so it is the position all four vectors are about to fill.
    const auto index = static_cast<std::uint32_t>(m_names.size());
    m_names.emplace_back(name);
    m_kinds.push_back(ValueKind::None);
    m_ints.push_back(0);
    m_strings.emplace_back();
    m_index.emplace(m_names.back(), index);
    return index;
}

std::optional<std::uint32_t> ValueTable::find(std::string_view name) const {
    auto it = m_index.find(name);
    if (it == m_index.end()) return std::nullopt;
    return it->second;
}

const std::string& ValueTable::stringAt(std::uint32_t index) const {
    // Static, so the out-of-range case can return a reference that outlives the call.
    static const std::string empty;
    return index < m_strings.size() ? m_strings[index] : empty;
}

bool ValueTable::setInt(std::uint32_t index, std::int32_t value) {
    // The kind counts too: a None slot already has 0 in m_ints, yet setInt(index, 0) on it is a
    // change and returns true.
    if (m_kinds[index] == ValueKind::Int && m_ints[index] == value) return false;
    m_kinds[index] = ValueKind::Int;
    m_ints[index] = value;
    m_strings[index].clear();
    return true;
}

bool ValueTable::setString(std::uint32_t index, std::string value) {
    if (m_kinds[index] == ValueKind::String && m_strings[index] == value) return false;
    m_kinds[index] = ValueKind::String;
    m_ints[index] = 0;
    m_strings[index] = std::move(value);
    return true;
}

void ValueTable::restore(std::uint32_t index, ValueKind kind, std::int32_t ivalue, std::string svalue) {
    m_kinds[index] = kind;
    // A value that doesn't match the kind is dropped, so None leaves 0 and "".
    m_ints[index] = kind == ValueKind::Int ? ivalue : 0;
    m_strings[index] = kind == ValueKind::String ? std::move(svalue) : std::string();
}

void ValueTable::clearValues() {
    std::fill(m_kinds.begin(), m_kinds.end(), ValueKind::None);
    std::fill(m_ints.begin(), m_ints.end(), 0);
    for (auto& text : m_strings) text.clear();
}

std::vector<std::string> ValueTable::presentNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_kinds[i] != ValueKind::None) names.push_back(m_names[i]);
    }
    // Slots follow first use, not the alphabet.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace rl
