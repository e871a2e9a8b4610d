#include "app/window/frame_stats_log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace rl::app {

FrameSummary summarizeFrames(std::vector<double> ms) {
    FrameSummary s;
    s.frames = ms.size();
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    auto rank = [&](double share) {
        const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(ms.size())));
        return ms[std::clamp<std::size_t>(at, 1, ms.size()) - 1];
    };
    s.medianMs = rank(0.5);
    s.p95Ms = rank(0.95);
    s.p99Ms = rank(0.99);
    s.worstMs = ms.back();
    return s;
}

FrameStatsLog::FrameStatsLog(const std::string& file) {
    m_file = std::fopen(file.c_str(), "w");
    if (!m_file) m_error = "cannot write the frame statistics to " + file + ": " + std::strerror(errno);
}

FrameStatsLog::~FrameStatsLog() { finish(); }

void FrameStatsLog::add(const FrameTimes& t) {
    if (!m_file) return;
    m_frames.push_back(t.frameMs);
    std::fprintf(
        m_file,
        "{\"frame\":%zu,\"frame_ms\":%.3f,\"work_ms\":%.3f,\"shadow_ms\":%.3f,\"terrain_ms\":%.3f,"
        "\"scenery_ms\":%.3f,\"vehicles_effects_ms\":%.3f,\"sky_ms\":%.3f,\"ui_ms\":%.3f,\"swap_ms\":%.3f,"
        "\"triangles\":%zu,\"scenery\":%zu}\n",
        m_frames.size(), t.frameMs, t.workMs, t.shadowMs, t.terrainMs, t.sceneryMs, t.objectsMs, t.skyMs,
        t.uiMs, t.swapMs, t.triangles, t.scenery);
}

FrameSummary FrameStatsLog::finish() {
    const FrameSummary s = summarizeFrames(m_frames);
    if (!m_file) return s;
    std::fprintf(m_file,
                 "{\"summary\":{\"frames\":%zu,\"median_ms\":%.3f,\"p95_ms\":%.3f,\"p99_ms\":%.3f,\"worst_"
                 "ms\":%.3f}}\n",
                 s.frames, s.medianMs, s.p95Ms, s.p99Ms, s.worstMs);
    std::fclose(m_file);
    m_file = nullptr;
    return s;
}

}  // namespace rl::app
