#pragma once
// A plain value as the scenario runner and the scene explorer see a field: none, a boolean, an
// integer, a 32-bit or 64-bit number, a string, or a vector/colour of 2 to 4 numbers.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rl {

struct NoneValue {
    bool operator==(const NoneValue&) const { return true; }
};

struct VectorValue {
    std::vector<double> components;
    bool operator==(const VectorValue& other) const { return components == other.components; }
};

class Value {
public:
    using Storage = std::variant<NoneValue, bool, std::int64_t, float, double, std::string, VectorValue>;

    Value() = default;
    Value(NoneValue) {}
    Value(bool b) : m_v(b) {}
    Value(int i) : m_v(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : m_v(i) {}
    Value(float f) : m_v(f) {}
    Value(double d) : m_v(d) {}
    Value(std::string s) : m_v(std::move(s)) {}
    Value(const char* s) : m_v(std::string(s)) {}
    Value(VectorValue v) : m_v(std::move(v)) {}

    bool isNone() const { return std::holds_alternative<NoneValue>(m_v); }
    bool isBool() const { return std::holds_alternative<bool>(m_v); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(m_v); }
    bool isFloat() const { return std::holds_alternative<float>(m_v); }
    bool isDouble() const { return std::holds_alternative<double>(m_v); }
    bool isNumber() const { return isInt() || isFloat() || isDouble(); }
    bool isString() const { return std::holds_alternative<std::string>(m_v); }
    bool isVector() const { return std::holds_alternative<VectorValue>(m_v); }

    bool asBool() const { return std::get<bool>(m_v); }
    std::int64_t asInt() const;  // numbers truncate
    double asNumber() const;     // ints widen
    const std::string& asString() const { return std::get<std::string>(m_v); }
    const VectorValue& asVector() const { return std::get<VectorValue>(m_v); }
    const Storage& storage() const { return m_v; }

    // How the runner prints a value: 3, 0.5, true, "text", none, (1, 2, 3).
    std::string toString() const;

private:
    Storage m_v;
};

}  // namespace rl
