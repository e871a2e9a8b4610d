#pragma once
// The device clock of a run: the system's, or a manual one that a scenario set (`clock set`) and
// that then runs on with the runner's unscaled time, across relaunches.

#include "platform/services/manual_device_clock.h"
#include "platform/services/system_device_clock.h"

#include <memory>

namespace rl::app {

class RunClock : public services::DeviceClock {
public:
    services::DateTime now() const override { return m_manual ? m_manual->now() : m_system.now(); }
    // From now on the clock reads this manual one (kept by the caller).
    void useManual(std::shared_ptr<services::ManualDeviceClock> manual) { m_manual = std::move(manual); }
    services::ManualDeviceClock* manual() const { return m_manual.get(); }

private:
    services::SystemDeviceClock m_system;
    std::shared_ptr<services::ManualDeviceClock> m_manual;
};

}  // namespace rl::app
