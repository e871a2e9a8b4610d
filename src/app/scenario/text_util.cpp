#include "app/scenario/text_util.h"

namespace rl::app::scenario {

std::string quoted(std::string_view token) {
    // Fuzzed or pasted input can be megabytes on one line; a message needs only the start.
    constexpr std::size_t kMaxShown = 60;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    std::size_t shown = token.size() > kMaxShown ? kMaxShown : token.size();
    for (std::size_t i = 0; i < shown; ++i) {
        auto c = static_cast<unsigned char>(token[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < token.size()) out += "...";
    out += "'";
    return out;
}

}  // namespace rl::app::scenario
