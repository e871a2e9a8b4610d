/*
 * Checks the scenario date parser against known second counts since 1970 and against the leap-year
 * rule, with years 0 and 9999 as the ends of the four-digit range.
 */
#include "app/scenario/date_time.h"

#include <gtest/gtest.h>

namespace rl::app::scenario {
namespace {

TEST(ScenarioDateTime, SecondsSinceEpochAcrossLeapDaysCenturiesAndTheEpochItself) {
    struct Case {
        const char* text;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00", 0},
        {"1969-12-31T23:59:59", -1},
        {"2000-02-29T12:00:00", 951825600},
        {"2024-02-29T23:59:59", 1709251199},
        {"2100-03-01T00:00:00", 4107542400},  // 2100 has no 29 February
        {"0000-01-01T00:00:00", -62167219200},
        {"9999-12-31T23:59:59", 253402300799},
    };
    for (const auto& c : cases) {
        std::string error;
        auto t = parseDateTime(c.text, error);
        ASSERT_TRUE(t.has_value()) << c.text << ": " << error;
        EXPECT_EQ(t->secondsSinceEpoch(), c.seconds) << c.text;
    }
}

TEST(ScenarioDateTime, FebruaryFollowsTheGregorianLeapRule) {
    struct Case {
        int year;
        int february;
    };
    // 1900 and 2100 divide by 100 but not by 400, so February has 28 days; 2000, 2400 and 0 divide
    // by 400 and have 29.
    const Case cases[] = {{2023, 28}, {2024, 29}, {1900, 28}, {2000, 29}, {2100, 28}, {2400, 29}, {0, 29}};
    for (const auto& c : cases) {
        EXPECT_EQ(daysInMonth(c.year, 2), c.february) << c.year;
        // Adding 10000 and dropping the first digit pads the year to four digits: 0 gives "10000",
        // then "0000".
        std::string text = std::to_string(10000 + c.year).substr(1) + "-02-29T00:00:00";
        std::string error;
        EXPECT_EQ(parseDateTime(text, error).has_value(), c.february == 29) << text << ": " << error;
    }
    // A month outside 1 to 12 has 0 days.
    EXPECT_EQ(daysInMonth(2024, 0), 0);
    EXPECT_EQ(daysInMonth(2024, 13), 0);
}

}  // namespace
}  // namespace rl::app::scenario
