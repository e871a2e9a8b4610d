/*
 * Pins down a date-time value with a UTC offset: its text forms, its field limits and its
 * arithmetic. Text goes through a strict round-trip form, where parsing and formatting must be
 * exact inverses, or through a caller's pattern, which is checked for usability first. Arithmetic
 * is tested where days, months, years and the whole range end. A seeded random test then mutates a
 * valid text to look for input that parses but does not write back identically.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/services/date_time.h"
#include "platform/services/date_time_format.h"
#include "platform/services/world_clock_answer.h"

namespace rl::services {
namespace {

// A value and the one text it must turn into; the test reads the pair in both directions.
struct RoundTripCase {
    DateTime time;
    const char* text;
};

TEST(DateTimeFormat, RoundTripFormWritesAndReadsBackExactly) {
    // The fields run from year to second, then ticks of 100 ns, then the offset in minutes. So
    // 1'234'567 is written .1234567 and 330 is written +05:30. An offset of -30 must keep its sign
    // although its hour part is zero: -00:30. The first and last years are paired with offsets
    // whose UTC instant lies outside years 1 to 9999, and they must still be accepted.
    const RoundTripCase cases[] = {
        {{2026, 12, 23, 10, 0, 0, 0, 0}, "2026-12-23T10:00:00.0000000+00:00"},
        {{2024, 2, 29, 23, 59, 59, 9'999'999, -300}, "2024-02-29T23:59:59.9999999-05:00"},
        {{2020, 6, 1, 12, 30, 15, 1'234'567, 330}, "2020-06-01T12:30:15.1234567+05:30"},
        {{1, 1, 1, 0, 0, 0, 0, 840}, "0001-01-01T00:00:00.0000000+14:00"},
        {{9999, 12, 31, 23, 59, 59, 9'999'999, -840}, "9999-12-31T23:59:59.9999999-14:00"},
        {{2026, 1, 5, 7, 8, 9, 1, -30}, "2026-01-05T07:08:09.0000001-00:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatRoundTrip(c.time), c.text);
        const auto parsed = parseRoundTrip(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.time);
    }
}

TEST(DateTimeFormat, RoundTripFormRefusesEverythingElse) {
    // Each text differs from the valid form by a small change. An offset of -00:00 is refused
    // because the same value is written as +00:00, so the text would not come back unchanged. The
    // full-width digit is split into two literals, since a hex escape would otherwise swallow the
    // digits after it. The NUL entry has length 34, one more than the 33 characters of the form,
    // so that the NUL is part of the text.
    const std::string bad[] = {
        "",
        "2026-12-23T10:00:00.0000000Z",
        "2026-12-23T10:00:00+00:00",
        "2026-12-23T10:00:00.000000+00:00",
        "2026-12-23T10:00:00.00000000+00:00",
        "2026-12-23 10:00:00.0000000+00:00",
        " 2026-12-23T10:00:00.0000000+00:00",
        "2026-12-23T10:00:00.0000000+00:00 ",
        "2026-12-23T10:00:00.0000000+0000",
        "2026-12-23T10:00:00.0000000",
        "2026-1-23T10:00:00.0000000+00:00",
        "2023-02-29T10:00:00.0000000+00:00",
        "2026-13-01T10:00:00.0000000+00:00",
        "2026-00-10T10:00:00.0000000+00:00",
        "2026-12-32T10:00:00.0000000+00:00",
        "2026-04-31T10:00:00.0000000+00:00",
        "2026-12-23T24:00:00.0000000+00:00",
        "2026-12-23T10:60:00.0000000+00:00",
        "2026-12-23T10:00:60.0000000+00:00",
        "2026-12-23T10:00:00.0000000+15:00",
        "2026-12-23T10:00:00.0000000-00:00",
        "2026-12-23T10:00:00.0000000+14:01",
        "2026-12-23T10:00:00.0000000+05:60",
        "0000-01-01T00:00:00.0000000+00:00",
        "-2026-12-23T10:00:00.0000000+00:00",
        "2026-12-23T10:00:00.00000x0+00:00",
        "\xef\xbc\x92"
        "026-12-23T10:00:00.0000000+00:00",  // a full-width digit
        std::string("2026-12-23T10:00:00.0000000+00:00\0", 34),
        "12/23/2026 10:00:00",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseRoundTrip(text).has_value());
    }
}

TEST(DateTimeFormat, WorldClockPatternReadsMinutesAndOffset) {
    // The pattern has no seconds, so they and the ticks come back as zero, while -05:00 becomes
    // -300 minutes.
    const auto t = parseDateTime("2026-12-23T05:00-05:00", defaultWorldClockFormat);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, (DateTime{2026, 12, 23, 5, 0, 0, 0, -300}));

    // The whole text must match: seconds, a Z, a missing offset, a one-digit hour or a lower-case
    // t each make it fail.
    const char* bad[] = {
        "2026-12-23T05:00:00-05:00", "2026-12-23T05:00Z",
        "2026-12-23T05:00",          "2026-12-23T5:00-05:00",
        "2026-12-23T05:00-5:00",     "2026-12-23t05:00-05:00",
        "2026-12-23T05:00-05:00:00", "",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseDateTime(text, defaultWorldClockFormat).has_value());
    }
}

TEST(DateTimeFormat, OtherPatternLetters) {
    struct Case {
        const char* pattern;
        const char* text;
        DateTime expected;
    };
    // Fractions are scaled to ticks, so .123 gives 1'230'000, and offsets to minutes, so -03 gives
    // -180 and +9 gives 540. Single letters such as d or H accept one digit. K takes Z or no text
    // at all as offset zero. A quoted or backslashed T is matched literally.
    const Case cases[] = {
        {"dd/MM/yyyy HH:mm:ss.fff K", "23/12/2026 10:00:00.123 Z", {2026, 12, 23, 10, 0, 0, 1'230'000, 0}},
        {"d.M.yyyy H:m:s zz", "3.7.2026 4:5:6 -03", {2026, 7, 3, 4, 5, 6, 0, -180}},
        {"yyyyMMdd'T'HHmm z", "20261223T1000 +9", {2026, 12, 23, 10, 0, 0, 0, 540}},
        {"yyyy-MM-dd\\THH:mmK", "2026-12-23T10:00", {2026, 12, 23, 10, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // An empty result means that the pattern is usable; otherwise the text describes the
        // problem.
        EXPECT_EQ(checkDateTimePattern(c.pattern), "");
        const auto t = parseDateTime(c.text, c.pattern);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(*t, c.expected);
    }
}

TEST(DateTimeFormat, UnusablePatternsAreNamedAndParseNothing) {
    // A usable pattern needs year, month and day, each once. The other entries fail on letters or
    // lengths that are not supported, such as eight f where a tick has seven digits, or on a quote
    // or backslash left open at the end.
    const char* bad[] = {"",
                         "yyyy-MM",
                         "yy-MM-dd",
                         "yyyy-MM-dd tt",
                         "yyyy-MM-dd'T",
                         "yyyy-MM-dd\\",
                         "yyyy-MM-dd yyyy",
                         "yyyy-MMM-dd",
                         "yyyy-MM-dd hh:mm",
                         "yyyy-MM-dd ffffffff",
                         "yyyy-MM-dd zzzz"};
    for (const char* pattern : bad) {
        SCOPED_TRACE(pattern);
        EXPECT_NE(checkDateTimePattern(pattern), "");
        EXPECT_FALSE(parseDateTime("2026-12-23", pattern).has_value());
    }
}

TEST(DateTime, ValidationRejectsFieldsOutOfRange) {
    // Sits on several upper limits at once: a leap day, the last tick of a day and the largest
    // offset. A change of a single field is therefore enough to make it invalid, for instance
    // 2023, which has no 29 February.
    const DateTime good{2024, 2, 29, 23, 59, 59, 9'999'999, 840};
    EXPECT_TRUE(good.isValid());
    // Works on a fresh copy each time, so the changes do not add up from case to case.
    const auto with = [good](auto change) {
        DateTime t = good;
        change(t);
        return t;
    };
    const DateTime bad[] = {
        with([](DateTime& t) { t.year = 2023; }),
        with([](DateTime& t) { t.year = 0; }),
        with([](DateTime& t) { t.year = 10000; }),
        with([](DateTime& t) { t.month = 13; }),
        with([](DateTime& t) { t.day = 0; }),
        with([](DateTime& t) { t.hour = -1; }),
        with([](DateTime& t) { t.minute = 60; }),
        with([](DateTime& t) { t.second = 60; }),
        with([](DateTime& t) { t.ticks = 10'000'000; }),
        with([](DateTime& t) { t.offsetMinutes = 841; }),
        with([](DateTime& t) {
            // Day 31 is within the general range, so this case fails only if the length of the
            // actual month is checked.
            t.month = 4;
            t.day = 31;
        }),
    };
    for (const auto& t : bad) {
        // The formatter is called with invalid fields here, so it has to cope with values such as
        // hour -1.
        SCOPED_TRACE(formatRoundTrip(t));
        EXPECT_FALSE(t.isValid());
    }
}

TEST(DateTime, ArithmeticCrossesDaysMonthsAndLeapYears) {
    EXPECT_EQ((DateTime{2024, 2, 28, 23, 0, 0, 0, 0}.plusSeconds(3600)),
              (DateTime{2024, 2, 29, 0, 0, 0, 0, 0}));
    EXPECT_EQ((DateTime{2023, 2, 28, 23, 0, 0, 0, 0}.plusSeconds(3600)),
              (DateTime{2023, 3, 1, 0, 0, 0, 0, 0}));
    // 2024 has 366 days, so this lands exactly on the next New Year, and the offset of 60 is kept.
    EXPECT_EQ((DateTime{2024, 1, 1, 0, 0, 0, 0, 60}.plusSeconds(366 * 86400.0)),
              (DateTime{2025, 1, 1, 0, 0, 0, 0, 60}));
    // Half a second back borrows through every field, from the ticks up to the year.
    EXPECT_EQ((DateTime{2026, 1, 1, 0, 0, 0, 0, 0}.plusSeconds(-0.5)),
              (DateTime{2025, 12, 31, 23, 59, 59, 5'000'000, 0}));
    // 30 hours are one day and 6 hours: 10:00 on the 23rd becomes 16:00 on the 24th.
    EXPECT_EQ((DateTime{2026, 12, 23, 10, 0, 0, 0, 0}.plusSeconds(30 * 3600.0)),
              (DateTime{2026, 12, 24, 16, 0, 0, 0, 0}));

    // One instant seen from two offsets is zero seconds apart.
    const DateTime utc{2026, 12, 23, 10, 0, 0, 0, 0};
    const DateTime eastern{2026, 12, 23, 5, 0, 0, 0, -300};
    EXPECT_EQ(utc.secondsUntil(eastern), 0.0);
    EXPECT_EQ(eastern.atOffset(0), utc);
    // 10:00:00.5 at +60 minutes is 09:00:00.5 UTC, so the distance is two days less one hour plus
    // half a second, 169200.5.
    EXPECT_DOUBLE_EQ(utc.secondsUntil(DateTime{2026, 12, 25, 10, 0, 0, 5'000'000, 60}),
                     2 * 86400.0 - 3600 + 0.5);
    // 900 minutes is beyond the limit of 840, so no value is returned.
    EXPECT_FALSE(utc.atOffset(900).has_value());
    // Seconds and ticks are dropped, not rounded: 37 s would otherwise move to the next minute.
    EXPECT_EQ((DateTime{2026, 12, 23, 10, 0, 37, 123, 0}.wholeMinutes()), utc);
}

TEST(DateTime, ArithmeticSaturatesAtTheEndsAndIgnoresNaN) {
    const DateTime t{2026, 12, 23, 10, 0, 0, 0, 0};
    // Adding seconds clamps to the nearer end of the range, even for infinity, whereas building a
    // value from ticks out of range returns nothing. NaN has no direction to clamp to, so the time
    // stays as it was.
    EXPECT_EQ(DateTime::maxValue().plusSeconds(1), DateTime::maxValue());
    EXPECT_EQ(t.plusSeconds(1e30), DateTime::maxValue());
    EXPECT_EQ(t.plusSeconds(INFINITY), DateTime::maxValue());
    EXPECT_EQ(t.plusSeconds(-1e30), DateTime::minValue());
    EXPECT_EQ(t.plusSeconds(NAN), t);
    EXPECT_FALSE(DateTime::fromUtcTicks(INT64_MAX, 0).has_value());
    EXPECT_FALSE(DateTime::fromUtcTicks(INT64_MIN, 0).has_value());
    // Ticks of the two ends, read back.
    EXPECT_EQ(DateTime::fromUtcTicks(DateTime::minValue().utcTicks(), 0), DateTime::minValue());
    EXPECT_EQ(DateTime::fromUtcTicks(DateTime::maxValue().utcTicks(), 0), DateTime::maxValue());
}

// What the fuzzers do, in small: random texts near the real form never crash, and whatever
// parses writes back to the very same text.
TEST(DateTimeFormat, RandomTextsEitherFailOrRoundTrip) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    // Mostly characters the format itself uses, which keeps the mutated texts close to valid and
    // reaches deeper into the parser than arbitrary bytes would.
    const std::string alphabet = "0123456789-:.T+Z ";
    const std::string seed = "2026-12-23T10:00:00.0000000+00:00";
    int parsed = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = seed;
        // One to three edits, each of which replaces, removes or inserts a character.
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t pos = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[pos] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    text.erase(pos, 1);
                    break;
                default:
                    text.insert(pos, 1, alphabet[rng() % alphabet.size()]);
                    break;
            }
            // The position above is taken modulo the length, so the text must never be empty.
            if (text.empty()) text = "0";
        }
        if (const auto t = parseRoundTrip(text)) {
            ++parsed;
            ASSERT_TRUE(t->isValid()) << text;
            // Holds because the parser accepts a single spelling for each value; a looser parser
            // would fail here.
            ASSERT_EQ(formatRoundTrip(*t), text);
        }
        (void)parseDateTime(text, defaultWorldClockFormat);
        (void)parseDateTime(seed, text);  // the text as a pattern
    }
    EXPECT_GT(parsed, 0);  // the mutations also reach valid texts, so the round trip is exercised
}

}  // namespace
}  // namespace rl::services
