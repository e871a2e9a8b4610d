#pragma once
// Reading the world-clock service's JSON answer: {"currentDateTime":"2026-12-23T05:00-05:00", ...}.

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/date_time.h"

namespace rl::services {

// The daily reward's default pattern for currentDateTime.
inline constexpr std::string_view defaultWorldClockFormat = "yyyy-MM-dd'T'HH:mmzzz";
// Answers naming a year outside these are refused: a clock that far off is broken, not late.
inline constexpr int worldClockFirstYear = 2020;
inline constexpr int worldClockLastYear = 2100;

struct WorldClockResult {
    std::optional<DateTime> time;  // set on success, in the offset the service gave
    std::string currentDateTime;   // the text the service sent, when it sent a string
    std::string error;             // one line; empty on success

    bool ok() const { return time.has_value(); }
};

// Strict: the body must be a JSON object whose currentDateTime is a string matching pattern and
// naming a year from 2020 to 2100. Any input, never a crash or a throw.
WorldClockResult parseWorldClockAnswer(std::string_view body, std::string_view pattern);

}  // namespace rl::services
