/*
 * Walks the bytes once without recursion, tracking whether it is inside a string and how many
 * brackets are open, so deep nesting costs no stack here.
 */
#include "platform/services/json_guard.h"

namespace rl::services {

std::string jsonTextProblem(std::string_view text, int maxDepth) {
    if (text.find('\0') != std::string_view::npos) return "contains a NUL byte";
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so in "a\"[" the inner quote does not end the string
            // and the bracket stays uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return "nests deeper than " + std::to_string(maxDepth) + " levels";
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return {};
}

}  // namespace rl::services
