#pragma once
// Checks on untrusted JSON text before it reaches the JSON reader: that reader recurses per
// nesting level (a few hundred thousand brackets overflow the stack) and stops at a NUL byte as
// if the text ended there, which would let "{...}\0junk" through.

#include <string>
#include <string_view>

namespace rl::services {

// Empty when text may be parsed; else why not ("contains a NUL byte", "nests deeper than 32 levels").
std::string jsonTextProblem(std::string_view text, int maxDepth);

}  // namespace rl::services
