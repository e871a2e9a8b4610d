#pragma once
// The device's own clock, as the game reads it when it does not ask the world clock.

#include "platform/services/date_time.h"

namespace rl::services {

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // The device's local date and time. On the desktop this is UTC (offset 0): the game only
    // compares times it took from one clock, and UTC keeps runs alike across machines.
    virtual DateTime now() const = 0;
};

}  // namespace rl::services
