/*
 * Converts the text of clock commands into numbers: a date with a time into separate fields, and
 * an amount with a unit letter into seconds. parseDateTime checks the fixed shape first, so that
 * the digits can be read at known offsets, and only then the range of each field. Both parsers
 * report a failure by filling the caller's error text and returning nothing; on success they leave
 * that text alone.
 */
#include "app/scenario/date_time.h"

#include "app/scenario/text_util.h"
#include "app/scenario/value.h"

#include <cmath>

namespace rl::app::scenario {
namespace {

// Checks nothing itself: the span must lie inside the text and hold only digits, which the shape
// loop in parseDateTime ensures.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

std::nullopt_t badDate(std::string& error, std::string_view text, const std::string& why) {
    error = "bad date " + quoted(text) + ": " + why;
    return std::nullopt;
}

std::string twoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which would otherwise read outside kDays.
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

std::int64_t DateTime::secondsSinceEpoch() const {
    // Days from civil (H. Hinnant's algorithm), valid for every year this type holds.
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Eras are blocks of 400 years. Division truncates toward zero, so a negative year is first
    // lowered by 399: January of year 0 gives y = -1, which lands in era -1 with yearOfEra 399.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yearOfEra = y - era * 400;
    std::int64_t m = month;
    // Years start in March here, which puts the leap day last: 1 March is day 0 and 29 February is
    // (153 * 11 + 2) / 5 + 28 = 365.
    std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    std::int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<DateTime> parseDateTime(std::string_view text, std::string& error) {
    constexpr std::string_view kShape = "YYYY-MM-DDTHH:MM:SS";
    bool shaped = text.size() == kShape.size();
    // The size test comes first and stops the loop, so text[i] is never read past the end.
    for (std::size_t i = 0; shaped && i < kShape.size(); ++i) {
        char want = kShape[i];
        bool digitWanted = want != '-' && want != ':' && want != 'T';
        shaped = digitWanted ? isDigit(text[i]) : text[i] == want;
    }
    if (!shaped) return badDate(error, text, "expected YYYY-MM-DDTHH:MM:SS, like 2024-02-29T23:59:00");
    DateTime t;
    t.year = digitsAt(text, 0, 4);
    t.month = digitsAt(text, 5, 2);
    t.day = digitsAt(text, 8, 2);
    t.hour = digitsAt(text, 11, 2);
    t.minute = digitsAt(text, 14, 2);
    t.second = digitsAt(text, 17, 2);
    if (t.month < 1 || t.month > 12)
        return badDate(error, text, "month " + twoDigits(t.month) + " is not 01..12");
    // Needs the month check above, as a bad month would give 0 days. For 2023-02-29 it gives 28,
    // so the day is refused.
    int days = daysInMonth(t.year, t.month);
    if (t.day < 1 || t.day > days)
        return badDate(error, text,
                       "day " + twoDigits(t.day) + " is not 01.." + std::to_string(days) + " in that month");
    if (t.hour > 23) return badDate(error, text, "hour " + twoDigits(t.hour) + " is not 00..23");
    if (t.minute > 59) return badDate(error, text, "minute " + twoDigits(t.minute) + " is not 00..59");
    if (t.second > 59) return badDate(error, text, "second " + twoDigits(t.second) + " is not 00..59");
    return t;
}

std::optional<double> parseDuration(std::string_view text, std::string& error) {
    auto fail = [&]() -> std::nullopt_t {
        error = "bad duration " + quoted(text) + ": expected a number >= 0 and s, m, h or d, like 30h";
        return std::nullopt;
    };
    if (text.empty()) return fail();
    double unit = 0;
    switch (text.back()) {
        case 's':
            unit = 1;
            break;
        case 'm':
            unit = 60;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'd':
            unit = 86400;
            break;
        default:
            return fail();
    }
    std::string numberError;
    auto amount = parseNumber(text.substr(0, text.size() - 1), numberError);
    if (!amount || amount->number < 0) return fail();
    double seconds = amount->number * unit;
    // A finite amount can still overflow to infinity when multiplied by its unit.
    if (!std::isfinite(seconds)) {
        error = "duration " + quoted(text) + " is out of range";
        return std::nullopt;
    }
    return seconds;
}

}  // namespace rl::app::scenario
