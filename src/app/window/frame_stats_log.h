#pragma once
// --frame-stats FILE: one JSON line per drawn frame (its time from the last frame, the work of
// drawing it and that work's split over the shadow pass, the terrain, the scenery, the vehicles and
// effects, the sky, the interface and the swap; the triangles sent, also by stage; where the
// driver counts them, its primitives and fragment shader runs by stage and the runs per pixel),
// and at the end a summary line: frames, median, 95th and 99th percentile and worst frame time,
// and the median triangles and fragment runs per pixel.

#include "app/window/pipeline_counts.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace rl::app {

struct FrameTimes {
    double frameMs = 0.0;  // from the previous drawn frame to this one
    double workMs = 0.0;   // drawing and swapping this one
    double shadowMs = 0.0, terrainMs = 0.0, sceneryMs = 0.0, objectsMs = 0.0, skyMs = 0.0, uiMs = 0.0,
           swapMs = 0.0;
    std::size_t triangles = 0;
    std::size_t scenery = 0;                                // scenery copies drawn
    std::array<std::size_t, kDrawStages> stageTriangles{};  // `triangles` by stage (DrawStage)
    std::optional<PipelineCounts> driver;                   // a recent frame's driver counts, if it has them
};

struct FrameSummary {
    std::size_t frames = 0;
    double medianMs = 0.0, p95Ms = 0.0, p99Ms = 0.0, worstMs = 0.0;
    double medianTriangles = 0.0;
    double medianFragmentsPerPixel = -1.0;  // -1: the driver did not count them
};

// The summary of frame times (milliseconds), nearest-rank percentiles.
FrameSummary summarizeFrames(std::vector<double> milliseconds);

class FrameStatsLog {
public:
    // Opens (truncates) `file`; error() says why not.
    explicit FrameStatsLog(const std::string& file);
    ~FrameStatsLog();  // writes the summary
    FrameStatsLog(const FrameStatsLog&) = delete;
    FrameStatsLog& operator=(const FrameStatsLog&) = delete;

    bool open() const { return m_file != nullptr; }
    const std::string& error() const { return m_error; }
    void add(const FrameTimes& times);
    // Writes the summary line now (once) and closes the file.
    FrameSummary finish();

private:
    std::FILE* m_file = nullptr;
    std::string m_error;
    std::vector<double> m_frames;
    std::vector<double> m_triangles;
    std::vector<double> m_fragmentsPerPixel;
};

}  // namespace rl::app
