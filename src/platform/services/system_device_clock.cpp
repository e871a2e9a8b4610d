#include "platform/services/system_device_clock.h"

#include <chrono>

namespace rl::services {

DateTime SystemDeviceClock::now() const {
    using namespace std::chrono;
    const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, DateTime::ticksPerSecond>>>(
        system_clock::now().time_since_epoch());
    // The system clock cannot leave years 1..9999, but a broken one must not crash the game.
    return DateTime::fromUtcTicks(ticks.count(), 0).value_or(DateTime{});
}

}  // namespace rl::services
