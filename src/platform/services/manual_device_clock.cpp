/*
 * The clock reads a base time plus how far the source has moved since set; with no source it
 * stands still between calls.
 */
#include "platform/services/manual_device_clock.h"

#include <utility>

namespace rl::services {

ManualDeviceClock::ManualDeviceClock(TimeSource unscaledSeconds, DateTime start)
    : m_source(std::move(unscaledSeconds)) {
    set(start);
}

DateTime ManualDeviceClock::now() const {
    const double elapsed = m_source ? m_source() - m_sourceAtBase : 0.0;
    return m_base.plusSeconds(elapsed);
}

void ManualDeviceClock::set(const DateTime& t) {
    m_base = t;
    m_sourceAtBase = m_source ? m_source() : 0.0;
}

// Leaves m_sourceAtBase alone, so time already run still counts in now().
void ManualDeviceClock::advance(double seconds) { m_base = m_base.plusSeconds(seconds); }

}  // namespace rl::services
