/*
 * Writes each frame as one JSON object on its own line and also keeps the frame times, triangle
 * counts and fragment ratios in memory, because medians and percentiles need every value at the
 * end. add() writes the line and appends to the lists; finish() works on copies of them, writes
 * the summary and closes the file. A null file handle stands for both a failed open and a finished
 * log, and add() then does nothing.
 */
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
        // Ranks count from 1. With 10 frames a share of 0.95 gives ceil(9.5) = 10, so index 9, and
        // 0.5 gives rank 5, index 4. The clamp keeps the index inside the list whatever the share.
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

namespace {

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    // Takes the lower of two middle values (index 1 of four), which agrees with rank(0.5) for the
    // frame times.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// {"shadow":n,"objects":n,...} of one number a stage.
void writeStages(std::FILE* file, const char* name, const std::array<double, kDrawStages>& values,
                 int decimals) {
    std::fprintf(file, ",\"%s\":{", name);
    for (std::size_t i = 0; i < kDrawStages; ++i) {
        const std::string_view stage = drawStageName(static_cast<DrawStage>(i));
        // A string_view need not end in a null, so its length is passed as the precision.
        std::fprintf(file, i ? ",\"%.*s\":" : "\"%.*s\":", static_cast<int>(stage.size()), stage.data());
        std::fprintf(file, "%.*f", decimals, values[i]);
    }
    std::fputc('}', file);
}

}  // namespace

void FrameStatsLog::add(const FrameTimes& t) {
    if (!m_file) return;
    // Pushed before the line is written, so the frame number, taken from the list's size, starts
    // at 1.
    m_frames.push_back(t.frameMs);
    m_triangles.push_back(static_cast<double>(t.triangles));
    std::fprintf(
        m_file,
        "{\"frame\":%zu,\"frame_ms\":%.3f,\"work_ms\":%.3f,\"shadow_ms\":%.3f,\"terrain_ms\":%.3f,"
        "\"scenery_ms\":%.3f,\"vehicles_effects_ms\":%.3f,\"sky_ms\":%.3f,\"ui_ms\":%.3f,\"swap_ms\":%.3f,"
        "\"triangles\":%zu,\"scenery\":%zu",
        m_frames.size(), t.frameMs, t.workMs, t.shadowMs, t.terrainMs, t.sceneryMs, t.objectsMs, t.skyMs,
        t.uiMs, t.swapMs, t.triangles, t.scenery);
    std::array<double, kDrawStages> stages{};
    for (std::size_t i = 0; i < kDrawStages; ++i) stages[i] = static_cast<double>(t.stageTriangles[i]);
    writeStages(m_file, "stage_triangles", stages, 0);
    if (t.driver) {
        const PipelineCounts& d = *t.driver;
        m_fragmentsPerPixel.push_back(d.fragmentsPerPixel());
        std::array<double, kDrawStages> primitives{}, perPixel{};
        for (std::size_t i = 0; i < kDrawStages; ++i) {
            primitives[i] = static_cast<double>(d.stages[i].primitives);
            perPixel[i] =
                d.pixels ? static_cast<double>(d.stages[i].fragments) / static_cast<double>(d.pixels) : 0.0;
        }
        std::fprintf(m_file, ",\"driver_primitives\":%llu,\"fragments_per_pixel\":%.3f",
                     static_cast<unsigned long long>(d.primitives()), d.fragmentsPerPixel());
        writeStages(m_file, "stage_primitives", primitives, 0);
        writeStages(m_file, "stage_fragments_per_pixel", perPixel, 3);
    }
    std::fputs("}\n", m_file);
}

// The null handle makes a later call, the destructor's included, return the same figures without
// writing again.
FrameSummary FrameStatsLog::finish() {
    FrameSummary s = summarizeFrames(m_frames);
    s.medianTriangles = median(m_triangles);
    // Without any driver counts the value stays at -1, and the summary line leaves the field out.
    if (!m_fragmentsPerPixel.empty()) s.medianFragmentsPerPixel = median(m_fragmentsPerPixel);
    if (!m_file) return s;
    std::fprintf(m_file,
                 "{\"summary\":{\"frames\":%zu,\"median_ms\":%.3f,\"p95_ms\":%.3f,\"p99_ms\":%.3f,\"worst_"
                 "ms\":%.3f,\"median_triangles\":%.0f",
                 s.frames, s.medianMs, s.p95Ms, s.p99Ms, s.worstMs, s.medianTriangles);
    if (s.medianFragmentsPerPixel >= 0.0)
        std::fprintf(m_file, ",\"median_fragments_per_pixel\":%.3f", s.medianFragmentsPerPixel);
    std::fputs("}}\n", m_file);
    std::fclose(m_file);
    m_file = nullptr;
    return s;
}

}  // namespace rl::app
