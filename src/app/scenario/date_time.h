#pragma once
// The device time that `clock set YYYY-MM-DDTHH:MM:SS` gives, at UTC offset 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rl::app::scenario {

struct DateTime {
    int year = 1970;  // 0000..9999, proleptic Gregorian
    int month = 1;    // 1..12
    int day = 1;      // 1..28/29/30/31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..59

    // Seconds since 1970-01-01T00:00:00 (negative before it).
    std::int64_t secondsSinceEpoch() const;
};

bool isLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// Exactly `YYYY-MM-DDTHH:MM:SS` with every field in range. Sets `error` (no file or line) otherwise.
std::optional<DateTime> parseDateTime(std::string_view text, std::string& error);

// `clock advance` durations: a number >= 0 followed by s, m, h or d (`90s`, `15m`, `30h`, `1.5d`); seconds.
std::optional<double> parseDuration(std::string_view text, std::string& error);

}  // namespace rl::app::scenario
