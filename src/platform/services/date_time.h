#pragma once
// A calendar date and time of day with its offset from UTC: the game's clock value (the daily
// reward's "now", a stored claim time, the world-clock answer). Exact to 100 ns, years 1 to 9999.

#include <cstdint>
#include <optional>

namespace rl::services {

struct DateTime {
    int year = 1970;        // 1..9999
    int month = 1;          // 1..12
    int day = 1;            // 1..days of the month
    int hour = 0;           // 0..23
    int minute = 0;         // 0..59
    int second = 0;         // 0..59 (no leap seconds)
    int ticks = 0;          // fraction of the second in 100 ns units, 0..9'999'999
    int offsetMinutes = 0;  // local time minus UTC, -840..840 (e.g. -300 for UTC-05:00)

    static constexpr std::int64_t ticksPerSecond = 10'000'000;
    static constexpr int maxOffsetMinutes = 14 * 60;

    // Every field in range and the day exists in its month (no 2023-02-29).
    bool isValid() const;

    // The instant in 100 ns ticks since 1970-01-01T00:00:00Z; only meaningful when valid.
    std::int64_t utcTicks() const;
    // The local fields of an instant seen at an offset; nothing when the instant or the offset is
    // out of range.
    static std::optional<DateTime> fromUtcTicks(std::int64_t ticks, int offsetMinutes);
    // Earliest and latest representable times at UTC (0001-01-01T00:00:00, 9999-12-31T23:59:59.9999999).
    static DateTime minValue();
    static DateTime maxValue();

    // This time moved on by seconds (negative goes back), rounded to 100 ns, same offset.
    // Saturates at minValue()/maxValue() (in local fields) rather than wrapping; NaN changes nothing.
    DateTime plusSeconds(double seconds) const;
    // Seconds from this instant to later (negative if later is earlier); offsets are honoured.
    double secondsUntil(const DateTime& later) const;
    // The same instant with other local fields; nothing if the offset or the result is out of range.
    std::optional<DateTime> atOffset(int newOffsetMinutes) const;
    // The same local fields with the seconds and their fraction dropped (whole minutes).
    DateTime wholeMinutes() const;

    // Field-wise: two texts that name one instant at different offsets are not equal.
    bool operator==(const DateTime&) const = default;
};

}  // namespace rl::services
