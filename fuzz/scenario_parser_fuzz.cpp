// libFuzzer entry point: the scenario parser must return a script or an error for any bytes, never
// crash, hang or throw.

#include "app/scenario/scenario_parser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = rl::app::scenario::parseScenario(text, "fuzz.scn");
    if (auto* error = std::get_if<rl::app::scenario::ParseError>(&result)) {
        // Also exercises the message formatting, and checks the line is one of the input's.
        std::size_t lines = 1;
        for (char c : text)
            lines += c == '\n';
        if (error->line < 1 || static_cast<std::size_t>(error->line) > lines || error->toString().empty())
            __builtin_trap();
    }
    return 0;
}
