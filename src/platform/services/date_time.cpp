/*
 * Converts between calendar fields and one count of 100 ns ticks, and does the time arithmetic on
 * that count. localTicks counts on the value's own wall clock, subtracting the offset gives the
 * UTC instant, and fromLocalTicks turns a wall-clock count back into fields. fromUtcTicks and
 * plusSeconds keep the count within years 1 to 9999 before that last step.
 */
#include "platform/services/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace rl::services {
namespace {

constexpr std::int64_t ticksPerMinute = 60 * DateTime::ticksPerSecond;
constexpr std::int64_t ticksPerDay = 24 * 60 * ticksPerMinute;

std::int64_t daysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    // sys_days counts from 1970-01-01, so 1969-12-31 gives -1.
    const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return days.time_since_epoch().count();
}

// Local fields as ticks since 1970-01-01T00:00:00 of the same wall clock.
std::int64_t localTicks(const DateTime& t) {
    const std::int64_t seconds = std::int64_t{t.hour} * 3600 + t.minute * 60 + t.second;
    return daysFromCivil(t.year, t.month, t.day) * ticksPerDay + seconds * DateTime::ticksPerSecond + t.ticks;
}

// These are wall-clock limits: localTicks ignores the offset, so they hold for a value at any
// offset.
const std::int64_t minLocalTicks = localTicks(DateTime{1, 1, 1, 0, 0, 0, 0, 0});
const std::int64_t maxLocalTicks = localTicks(DateTime{9999, 12, 31, 23, 59, 59, 9'999'999, 0});

// Plain division rounds toward zero, which is wrong before 1970: local = -1 would land on day 0,
// but here it gives day -1 and a rest of ticksPerDay - 1, which is 1969-12-31 23:59:59.9999999.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The caller keeps local within [minLocalTicks, maxLocalTicks].
DateTime fromLocalTicks(std::int64_t local, int offsetMinutes) {
    using namespace std::chrono;
    const std::int64_t dayNumber = floorDiv(local, ticksPerDay);
    // Never negative, thanks to the floor above, so the remainders below are valid field values.
    std::int64_t rest = local - dayNumber * ticksPerDay;
    const year_month_day ymd{sys_days{days{dayNumber}}};
    DateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.ticks = static_cast<int>(rest % DateTime::ticksPerSecond);
    rest /= DateTime::ticksPerSecond;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    t.offsetMinutes = offsetMinutes;
    return t;
}

bool offsetInRange(int offsetMinutes) {
    return offsetMinutes >= -DateTime::maxOffsetMinutes && offsetMinutes <= DateTime::maxOffsetMinutes;
}

}  // namespace

bool DateTime::isValid() const {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    if (ticks < 0 || ticks >= ticksPerSecond || !offsetInRange(offsetMinutes)) return false;
    using namespace std::chrono;
    // The plain ranges are settled by now, so the casts are harmless and this only weeds out days
    // such as 31 April or 29 February 2023.
    return std::chrono::year_month_day{std::chrono::year{year} /
                                       std::chrono::month{static_cast<unsigned>(month)} /
                                       std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

// 10:00 at offset 120 is 08:00 UTC, hence the minus.
std::int64_t DateTime::utcTicks() const { return localTicks(*this) - offsetMinutes * ticksPerMinute; }

std::optional<DateTime> DateTime::fromUtcTicks(std::int64_t ticks, int offsetMinutes) {
    if (!offsetInRange(offsetMinutes)) return std::nullopt;
    const std::int64_t offsetTicks = offsetMinutes * ticksPerMinute;
    // Compare before adding so that extreme inputs cannot overflow.
    if (ticks < minLocalTicks - offsetTicks || ticks > maxLocalTicks - offsetTicks) return std::nullopt;
    return fromLocalTicks(ticks + offsetTicks, offsetMinutes);
}

DateTime DateTime::minValue() { return DateTime{1, 1, 1, 0, 0, 0, 0, 0}; }
DateTime DateTime::maxValue() { return DateTime{9999, 12, 31, 23, 59, 59, 9'999'999, 0}; }

DateTime DateTime::plusSeconds(double seconds) const {
    if (std::isnan(seconds) || !isValid()) return *this;
    const std::int64_t local = localTicks(*this);
    const double delta = seconds * static_cast<double>(ticksPerSecond);
    std::int64_t result;
    // Infinities and huge steps are settled here as doubles, so llround gets only values that fit.
    if (delta >= static_cast<double>(maxLocalTicks - local)) {
        result = maxLocalTicks;
    } else if (delta <= static_cast<double>(minLocalTicks - local)) {
        result = minLocalTicks;
    } else {
        // Near the limits a double cannot hold every tick count exactly, so the sum may still
        // overshoot slightly; the clamp catches that.
        result = std::clamp<std::int64_t>(local + static_cast<std::int64_t>(std::llround(delta)),
                                          minLocalTicks, maxLocalTicks);
    }
    return fromLocalTicks(result, offsetMinutes);
}

double DateTime::secondsUntil(const DateTime& later) const {
    // Subtracting as integers first keeps the difference exact until the final conversion.
    return static_cast<double>(later.utcTicks() - utcTicks()) / static_cast<double>(ticksPerSecond);
}

std::optional<DateTime> DateTime::atOffset(int newOffsetMinutes) const {
    if (!isValid()) return std::nullopt;
    return fromUtcTicks(utcTicks(), newOffsetMinutes);
}

DateTime DateTime::wholeMinutes() const {
    DateTime t = *this;
    // Cut, not rounded: 10:05:59 becomes 10:05:00.
    t.second = 0;
    t.ticks = 0;
    return t;
}

}  // namespace rl::services
