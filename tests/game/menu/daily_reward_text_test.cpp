// The countdown and the log's numbers: fields that wrap and truncate the way the panel shows them.

#include "game/menu/daily_reward_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kSecond = rl::services::DateTime::ticksPerSecond;

TEST(DailyRewardText, CountdownShowsHoursWithinTheDayAndDropsFractions) {
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    const Case cases[] = {
        {24 * 3600 * kSecond, "00:00:00"},      // a full day: its hours field is 0
        {24 * 3600 * kSecond - 1, "23:59:59"},  // not rounded up to the full day
        {(23 * 3600 + 59 * 60 + 22) * kSecond + 9'999'999, "23:59:22"},
        {kSecond - 1, "00:00:00"},
        {(25 * 3600 + 61) * kSecond, "01:01:01"},
        {-(3600 + 2) * kSecond, "01:00:02"},
        {std::numeric_limits<std::int64_t>::min(), "02:48:05"},  // no overflow at the extreme
    };
    for (const Case& c : cases) EXPECT_EQ(game::countdownText(c.ticks), c.text) << c.ticks;
}

TEST(DailyRewardText, HoursReadBackAsTheSameNumber) {
    EXPECT_EQ(game::hoursText(30.0), "30");
    EXPECT_EQ(game::hoursText(-30.0), "-30");
    EXPECT_EQ(game::hoursText(23.5), "23.5");
    EXPECT_EQ(game::hoursText(0.0), "0");
    const double odd = 2879.0 / 60.0;
    EXPECT_EQ(std::stod(game::hoursText(odd)), odd);
}

TEST(DailyRewardText, ClockTextPadsEveryField) {
    EXPECT_EQ(game::rewardClockText(rl::services::DateTime{2026, 1, 2, 3, 4, 5, 6'000'000, -300}),
              "2026/01/02 03:04:05");
    EXPECT_EQ(game::rewardClockText(rl::services::DateTime::minValue()), "0001/01/01 00:00:00");
}

}  // namespace
