#pragma once
// The daily reward's texts that are built from numbers: the log's clock and hours, the countdown.

#include "platform/services/date_time.h"

#include <cstdint>
#include <string>

namespace game {

// "2026/12/23 10:00:37": year, month, day, hour, minute, second of the local fields.
std::string rewardClockText(const rl::services::DateTime& t);
// The countdown "23:59:23": the hours within the day (a full day reads 00), minutes and seconds of
// a span of 100 ns ticks, fractions dropped. Negative spans give the magnitude's fields.
std::string countdownText(std::int64_t ticks);
// The shortest text that reads back as the same number: "30", "24.5", "50.016666666666666".
std::string hoursText(double hours);

}  // namespace game
