/*
 * Keeps an offscreen picture for the 3D world, with a pixel count that can be capped, and brings
 * it to the window. A frame calls bind, draws, then takes the result through texture or present;
 * both resolve the samples first where needed. Storage is kept until the size or sample count
 * changes. Failures are remembered, so an unsupported setup falls back once instead of being tried
 * again every frame.
 */
#include "app/window/scaled_target.h"

#include "platform/engine/base/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rl::app {

ScaledSize scaledSize(int width, int height, long long maxPixels) {
    // Widened before multiplying so that large sizes do not overflow int.
    const long long pixels = static_cast<long long>(std::max(width, 0)) * std::max(height, 0);
    if (maxPixels <= 0 || pixels <= maxPixels) return {width, height};
    // The square root spreads the reduction over both sides and keeps the aspect ratio: 2560 x
    // 1440 with a limit of 1,440,000 gives a scale of 0.625, so 1600 x 900. Rounding down then
    // stays within the limit, except where a very thin picture is held at one pixel.
    const double scale = std::sqrt(static_cast<double>(maxPixels) / static_cast<double>(pixels));
    return {std::max(1, static_cast<int>(std::floor(width * scale))),
            std::max(1, static_cast<int>(std::floor(height * scale)))};
}

ScaledTarget::~ScaledTarget() { release(); }

// Needs the GL context current, also when the destructor calls it. Clearing the ids makes a second
// call harmless; the two failure flags are deliberately left standing, as bind relies on them
// after a release.
void ScaledTarget::release() {
    if (m_framebuffer) gl::DeleteFramebuffers(1, &m_framebuffer);
    if (m_colour) gl::DeleteTextures(1, &m_colour);
    if (m_depth) gl::DeleteTextures(1, &m_depth);
    if (m_samplesFramebuffer) gl::DeleteFramebuffers(1, &m_samplesFramebuffer);
    if (m_samplesColour) gl::DeleteRenderbuffers(1, &m_samplesColour);
    if (m_samplesDepth) gl::DeleteRenderbuffers(1, &m_samplesDepth);
    m_framebuffer = m_colour = m_depth = 0;
    m_samplesFramebuffer = m_samplesColour = m_samplesDepth = 0;
    m_width = m_height = m_samples = 0;
}

// Builds the framebuffer that is drawn into when multisampling, beside the single-sample one that
// receives the resolve. On success it stays bound, which bind counts on; on failure its objects
// are deleted and later binds ask for no samples.
bool ScaledTarget::makeMultisampled(int width, int height, int samples) {
    auto storage = [&](GLenum format) {
        GLuint id = 0;
        gl::GenRenderbuffers(1, &id);
        gl::BindRenderbuffer(GL_RENDERBUFFER, id);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
        return id;
    };
    m_samplesColour = storage(GL_RGBA8);
    m_samplesDepth = storage(GL_DEPTH_COMPONENT24);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::GenFramebuffers(1, &m_samplesFramebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_samplesFramebuffer);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_samplesColour);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_samplesDepth);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::info("window: no multisampled target (status " + std::to_string(status) +
              "): drawn with one sample");
    gl::DeleteFramebuffers(1, &m_samplesFramebuffer);
    gl::DeleteRenderbuffers(1, &m_samplesColour);
    gl::DeleteRenderbuffers(1, &m_samplesDepth);
    m_samplesFramebuffer = m_samplesColour = m_samplesDepth = 0;
    m_samplesFailed = true;
    return false;
}

bool ScaledTarget::bind(int width, int height, int samples) {
    if (m_failed || width <= 0 || height <= 0) return false;
    // Must come before the comparison below: otherwise a request for 4 samples would never match
    // the stored 0, and the target would be rebuilt on every call.
    if (m_samplesFailed) samples = 0;
    if (m_framebuffer && width == m_width && height == m_height && samples == m_samples) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, m_samples > 0 ? m_samplesFramebuffer : m_framebuffer);
        return true;
    }
    release();
    auto texture = [&](GLint format, GLenum layout, GLenum type) {
        GLuint id = 0;
        gl::GenTextures(1, &id);
        gl::BindTexture(GL_TEXTURE_2D, id);
        // The null pointer allocates storage without filling it, so the contents are undefined
        // until the caller clears or draws.
        gl::TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, type, nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete when sampled.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    };
    m_colour = texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    // Multisampled, the depth lives with the samples; the resolved picture needs none.
    if (samples <= 0) m_depth = texture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::GenFramebuffers(1, &m_framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
    if (m_depth) gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::info("window: the world is drawn at the window's size (no offscreen target: status " +
                  std::to_string(status) + ")");
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        // Set after the release and never cleared, so every later bind returns false at once and
        // the message is logged only once.
        m_failed = true;
        return false;
    }
    m_width = width;
    m_height = height;
    if (samples > 0 && !makeMultisampled(width, height, samples)) {
        // The framebuffer built above has no depth attachment because samples were wanted, so it
        // cannot simply be reused. The retry passes 0 samples, skips this branch and therefore
        // recurses only once.
        release();
        return bind(width, height, 0);  // one sample rather than none drawn
    }
    m_samples = samples;
    return true;
}

void ScaledTarget::resolve() const {
    if (m_samples <= 0) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m_samplesFramebuffer);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    gl::Disable(GL_SCISSOR_TEST);
    // Reading from a multisampled framebuffer requires equal source and destination sizes. Only
    // colour is copied, as the receiving framebuffer has no depth here.
    gl::BlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Call it after the drawing is finished, since it resolves what the samples hold at that moment.
// It leaves the window's framebuffer bound, so the picture is not sampled while still being a draw
// target. The id stays owned by this object and dies when bind rebuilds.
GLuint ScaledTarget::texture() const {
    resolve();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return m_colour;
}

void ScaledTarget::present(int x, int y, int width, int height) const {
    gl::Disable(GL_SCISSOR_TEST);  // the blit obeys the scissor
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (m_samples > 0 && width == m_width && height == m_height) {
        // Same size: the samples resolve straight onto the window.
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m_samplesFramebuffer);
        gl::BlitFramebuffer(0, 0, m_width, m_height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
    } else {
        resolve();  // a resolving blit cannot stretch
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        // Bound again because resolve points the draw side at the offscreen framebuffer.
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::BlitFramebuffer(0, 0, m_width, m_height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                            GL_LINEAR);
    }
    // Restores both the read and draw sides, so later drawing goes to the window.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace rl::app
