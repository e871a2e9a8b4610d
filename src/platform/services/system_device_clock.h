#pragma once
// The machine's real-time clock, read as UTC.

#include "platform/services/device_clock.h"

namespace rl::services {

class SystemDeviceClock : public DeviceClock {
public:
    // Wall-clock time at UTC+00:00, to 100 ns (or whatever the system clock resolves).
    DateTime now() const override;
};

}  // namespace rl::services
