/*
 * Keeps a sliding window of frame durations with their running sum, so the rate and the average
 * are plain divisions and only the worst frame needs a scan.
 */
#include "app/window/frame_stats.h"

#include <algorithm>

namespace rl::app {

void FrameStats::add(double seconds) {
    if (seconds < 0.0) return;
    m_frames.push_back(seconds);
    m_total += seconds;
    // The oldest frame goes only while the rest still cover half a second: 0.3, 0.3, 0.3 drops one
    // and keeps 0.6. A single long frame stays.
    while (m_frames.size() > 1 && m_total - m_frames.front() >= 0.5) {
        m_total -= m_frames.front();
        m_frames.pop_front();
    }
}

double FrameStats::framesPerSecond() const {
    return m_total > 0.0 ? static_cast<double>(m_frames.size()) / m_total : 0.0;
}

double FrameStats::averageMilliseconds() const {
    return m_frames.empty() ? 0.0 : 1000.0 * m_total / static_cast<double>(m_frames.size());
}

double FrameStats::worstMilliseconds() const {
    return m_frames.empty() ? 0.0 : 1000.0 * *std::max_element(m_frames.begin(), m_frames.end());
}

}  // namespace rl::app
