#pragma once
// Small text helpers shared by the scenario lexer and parser.

#include <string>
#include <string_view>

namespace rl::app::scenario {

// The token in single quotes for a message: control bytes escaped, long tokens cut to about 60 chars.
std::string quoted(std::string_view token);

// Spaces and tabs separate words; nothing else does.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace rl::app::scenario
