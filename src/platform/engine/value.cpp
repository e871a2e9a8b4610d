/*
 * Converts a Value to a number or to printable text according to the type it holds. Unlike asBool
 * and asString, the numeric conversions do not throw on a mismatch: none, strings and vectors give
 * 0.
 */
#include "platform/engine/value.h"

#include <cstdio>

namespace rl {
namespace {
std::string formatNumber(double d) {
    char buffer[64];
    // Nine significant digits are enough to tell any two floats apart, so 0.5 prints as 0.5 but
    // the float 0.1 as 0.100000001.
    std::snprintf(buffer, sizeof buffer, "%.9g", d);
    return buffer;
}
}  // namespace

std::int64_t Value::asInt() const {
    if (auto* i = std::get_if<std::int64_t>(&m_v)) return *i;
    // The cast drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
    if (auto* f = std::get_if<float>(&m_v)) return static_cast<std::int64_t>(*f);
    if (auto* d = std::get_if<double>(&m_v)) return static_cast<std::int64_t>(*d);
    if (auto* b = std::get_if<bool>(&m_v)) return *b ? 1 : 0;
    return 0;
}

double Value::asNumber() const {
    if (auto* i = std::get_if<std::int64_t>(&m_v)) return static_cast<double>(*i);
    if (auto* f = std::get_if<float>(&m_v)) return *f;
    if (auto* d = std::get_if<double>(&m_v)) return *d;
    if (auto* b = std::get_if<bool>(&m_v)) return *b ? 1.0 : 0.0;
    return 0.0;
}

std::string Value::toString() const {
    struct Printer {
        std::string operator()(NoneValue) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return formatNumber(f); }
        std::string operator()(double d) const { return formatNumber(d); }
        // The quotes keep the string "true" distinct from the boolean true in the output.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const VectorValue& v) const {
            std::string out = "(";
            for (std::size_t i = 0; i < v.components.size(); ++i) {
                // Puts the separator before each component but the first, so an empty vector
                // prints as ().
                if (i) out += ", ";
                out += formatNumber(v.components[i]);
            }
            return out + ")";
        }
    };
    return std::visit(Printer{}, m_v);
}

}  // namespace rl
