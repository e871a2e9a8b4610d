/*
 * Formats the daily reward's dates, countdowns and hour counts as plain text, without the player's
 * locale or any state of its own.
 */
#include "game/menu/daily_reward_text.h"

#include "platform/engine/base/float_chars.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace game {

std::string rewardClockText(const rl::services::DateTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::string countdownText(std::int64_t ticks) {
    // Magnitude first: the most negative tick count has no positive twin, but its seconds do.
    std::int64_t seconds = ticks / rl::services::DateTime::ticksPerSecond;
    if (seconds < 0) seconds = -seconds;
    // 86363 seconds give 23 hours, 1439 % 60 = 59 minutes and 23 seconds. The remainders keep each
    // field to two digits, so the text fits its buffer.
    const long long h = static_cast<long long>((seconds / 3600) % 24);
    const long long m = static_cast<long long>((seconds / 60) % 60);
    const long long s = static_cast<long long>(seconds % 60);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", h, m, s);
    return text;
}

std::string hoursText(double hours) { return rl::shortestText(hours); }

}  // namespace game
