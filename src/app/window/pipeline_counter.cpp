/*
 * Counts primitives and fragment shader runs for each draw stage with pairs of OpenGL queries,
 * kept in a ring of frame slots. beginFrame moves to the next slot and reads what it last held,
 * stage opens a span with both queries running, and endFrame closes the span and marks the slot
 * pending. A frame's counts therefore reach m_latest only when its slot comes round again, four
 * frames later.
 */
#include "app/window/pipeline_counter.h"

#include <SDL.h>

namespace rl::app {
namespace {
// GL_ARB_pipeline_statistics_query's targets (OpenGL ES headers do not name them).
constexpr GLenum kPrimitivesSubmitted = 0x82EF;
constexpr GLenum kFragmentShaderInvocations = 0x82F4;
}  // namespace

PipelineCounter::PipelineCounter() {
    m_available = SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query") == SDL_TRUE;
    if (!m_available) return;
    for (Frame& f : m_frames)
        for (Span& s : f.spans) {
            gl::GenQueries(1, &s.primitives);
            gl::GenQueries(1, &s.fragments);
        }
    // A driver that names the extension but refuses the targets counts nothing.
    gl::GetError();
    // One trial query on the first span; if it fails, counting stays off but the query names
    // remain for the destructor.
    gl::BeginQuery(kFragmentShaderInvocations, m_frames[0].spans[0].fragments);
    gl::EndQuery(kFragmentShaderInvocations);
    if (gl::GetError() != GL_NO_ERROR) m_available = false;
    gl::GetError();
}

PipelineCounter::~PipelineCounter() {
    // Tests a query name rather than m_available, since the constructor can make the queries and
    // then turn counting off.
    if (!m_frames[0].spans[0].primitives) return;
    for (Frame& f : m_frames)
        for (Span& s : f.spans) {
            gl::DeleteQueries(1, &s.primitives);
            gl::DeleteQueries(1, &s.fragments);
        }
}

void PipelineCounter::beginFrame(std::uint64_t pixels) {
    if (!m_available) return;
    if (m_inFrame) endFrame();
    m_current = (m_current + 1) % kFramesInFlight;
    Frame& frame = m_frames[m_current];
    // This slot's last frame was drawn kFramesInFlight frames ago: its counts are in by now.
    if (frame.pending) collect(frame);
    frame.used = 0;
    frame.pixels = pixels;
    m_inFrame = true;
}

void PipelineCounter::endSpan() {
    if (!m_inSpan) return;
    gl::EndQuery(kPrimitivesSubmitted);
    gl::EndQuery(kFragmentShaderInvocations);
    m_inSpan = false;
}

void PipelineCounter::stage(DrawStage stage) {
    if (!m_available || !m_inFrame) return;
    Frame& frame = m_frames[m_current];
    // An open span means used is at least 1, so used - 1 is a valid index. Repeating the current
    // stage takes no new span.
    if (m_inSpan && frame.spans[frame.used - 1].stage == stage) return;
    if (frame.used == kSpans) return;  // the rest counts as the last span's stage
    // OpenGL allows one active query per target, so the running pair must end before the next
    // begins.
    endSpan();
    Span& span = frame.spans[frame.used++];
    span.stage = stage;
    gl::BeginQuery(kPrimitivesSubmitted, span.primitives);
    gl::BeginQuery(kFragmentShaderInvocations, span.fragments);
    m_inSpan = true;
}

void PipelineCounter::endFrame() {
    if (!m_available || !m_inFrame) return;
    endSpan();
    m_frames[m_current].pending = true;
    m_inFrame = false;
}

void PipelineCounter::collect(Frame& frame) {
    PipelineCounts counts;
    counts.pixels = frame.pixels;
    for (std::size_t i = 0; i < frame.used; ++i) {
        GLuint primitives = 0, fragments = 0;
        gl::GetQueryObjectuiv(frame.spans[i].primitives, GL_QUERY_RESULT, &primitives);
        gl::GetQueryObjectuiv(frame.spans[i].fragments, GL_QUERY_RESULT, &fragments);
        // Spans of one stage add up: Objects, Shadow, Objects fills three spans but two entries
        // here.
        StageCounts& s = counts.stages[static_cast<std::size_t>(frame.spans[i].stage)];
        s.primitives += primitives;
        s.fragments += fragments;
    }
    frame.pending = false;
    m_latest = counts;
}

}  // namespace rl::app
