#pragma once
// What the driver did to draw a frame, stage by stage: the triangles it was sent and the fragment
// shader runs it made, read from its pipeline statistics queries where it has them (desktop
// OpenGL with GL_ARB_pipeline_statistics_query, llvmpipe included). Results are read a few frames
// late so that asking never waits for the frame being drawn.

#include "app/window/gl_api.h"
#include "app/window/pipeline_counts.h"

#include <array>
#include <cstdint>
#include <optional>

namespace rl::app {

class PipelineCounter {
public:
    // Makes its queries when the current context has the statistics; available() says whether.
    PipelineCounter();
    ~PipelineCounter();
    PipelineCounter(const PipelineCounter&) = delete;
    PipelineCounter& operator=(const PipelineCounter&) = delete;

    bool available() const { return m_available; }
    // A frame of `pixels` drawable pixels starts; nothing is counted until the first stage.
    void beginFrame(std::uint64_t pixels);
    // Counts what follows as `stage` (until the next stage or the frame's end). A stage may come
    // back later in the frame: its counts add up.
    void stage(DrawStage stage);
    void endFrame();
    // The newest frame whose counts have arrived.
    const std::optional<PipelineCounts>& latest() const { return m_latest; }

private:
    static constexpr std::size_t kFramesInFlight = 4;
    // At most this many stage switches a frame are counted; later ones join the last.
    static constexpr std::size_t kSpans = 16;
    struct Span {
        GLuint primitives = 0, fragments = 0;
        DrawStage stage = DrawStage::Objects;
    };
    struct Frame {
        std::array<Span, kSpans> spans{};
        std::size_t used = 0;
        std::uint64_t pixels = 0;
        bool pending = false;
    };
    void collect(Frame& frame);
    void endSpan();

    bool m_available = false;
    std::array<Frame, kFramesInFlight> m_frames{};
    std::size_t m_current = 0;
    bool m_inFrame = false;
    bool m_inSpan = false;
    std::optional<PipelineCounts> m_latest;
};

}  // namespace rl::app
