// libFuzzer entry point for the world-clock service's answer. An input with a newline is a pattern
// (its first line) and a body; one without is a body read with the default pattern.

#include "fuzz_check.h"
#include "platform/services/world_clock_answer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rl::services;
    using rl::fuzz::check;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern =
        newline == std::string_view::npos ? defaultWorldClockFormat : input.substr(0, newline);
    const std::string_view body = newline == std::string_view::npos ? input : input.substr(newline + 1);

    const WorldClockResult r = parseWorldClockAnswer(body, pattern);
    if (!r.ok()) {
        check(!r.error.empty(), "a refused answer says why");
        check(r.error.find('\n') == std::string::npos, "the error is one line");
        return 0;
    }
    check(r.error.empty(), "an accepted answer has no error");
    check(r.time->isValid(), "an accepted answer's time is valid");
    check(r.time->year >= worldClockFirstYear && r.time->year <= worldClockLastYear,
          "an accepted answer's year is in range");
    return 0;
}
