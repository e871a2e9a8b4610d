// libFuzzer entry point for stored date texts. The whole input is tried as a round-trip text; split at
// its first newline it is also a pattern and a text for parseDateTime. Whatever either accepts must be
// a valid time whose round-trip text reads back the same.

#include "fuzz_check.h"
#include "platform/services/date_time_format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void checkRoundTrips(const rl::services::DateTime& t) {
    using namespace rl::services;
    rl::fuzz::check(t.isValid(), "a parsed time is valid");
    const auto again = parseRoundTrip(formatRoundTrip(t));
    rl::fuzz::check(again && *again == t, "a parsed time survives formatRoundTrip and parseRoundTrip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rl::services;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (const auto t = parseRoundTrip(input)) {
        rl::fuzz::check(formatRoundTrip(*t) == input, "parseRoundTrip accepts only the text it would write");
        checkRoundTrips(*t);
    }

    const std::size_t newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const std::string patternError = checkDateTimePattern(pattern);
    if (const auto t = parseDateTime(text, pattern)) {
        rl::fuzz::check(patternError.empty(), "parseDateTime reads only with a usable pattern");
        checkRoundTrips(*t);
    }
    return 0;
}
