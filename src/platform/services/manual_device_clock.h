#pragma once
// A device clock the scenario runner sets: it starts at a chosen time and then runs on with the
// runner's unscaled time, so that "clock set" and "clock advance" behave like a real device.

#include <functional>

#include "platform/services/device_clock.h"

namespace rl::services {

class ManualDeviceClock : public DeviceClock {
public:
    // Seconds of unscaled time, typically the frame loop's time since launch.
    using TimeSource = std::function<double()>;

    ManualDeviceClock(TimeSource unscaledSeconds, DateTime start);

    // start plus the unscaled time since the last set, plus every advance since then.
    DateTime now() const override;
    // From now on the clock reads t, and runs on from there.
    void set(const DateTime& t);
    // Moves the clock on by seconds (negative moves it back), e.g. 30 * 3600 for "clock advance 30h".
    void advance(double seconds);

private:
    TimeSource m_source;
    DateTime m_base;
    double m_sourceAtBase = 0.0;
};

}  // namespace rl::services
