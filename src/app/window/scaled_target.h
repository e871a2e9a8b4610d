#pragma once
// An offscreen picture the 3D world is drawn into, then put on the window: at fewer pixels than
// the window has (stretched with a linear filter), multisampled (resolved on the way), or read by
// the post pass. The interface is drawn after it at the window's own pixels, sharp. Its buffers
// are remade when the size or the samples change.

#include "app/window/gl_api.h"

namespace rl::app {

// The drawn size for a view of `width` x `height` pixels that may use at most `maxPixels` (0: no
// limit): the same shape, never larger than the view.
struct ScaledSize {
    int width = 0, height = 0;
};
ScaledSize scaledSize(int width, int height, long long maxPixels);

class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Binds the target at `width` x `height` with `samples` a pixel (0: one; made or remade as
    // needed); false if the driver cannot make it (then the framebuffer is the window's again).
    bool bind(int width, int height, int samples = 0);
    // Stretches the picture onto the window's framebuffer over x, y, width, height (resolving
    // the samples first when it has several).
    void present(int x, int y, int width, int height) const;
    // The picture as a texture (resolved first when multisampled).
    GLuint texture() const;
    bool multisampled() const { return m_samples > 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    void release();
    bool makeMultisampled(int width, int height, int samples);
    void resolve() const;
    GLuint m_framebuffer = 0, m_colour = 0, m_depth = 0;
    // With samples: drawn into these, resolved into m_framebuffer's colour.
    GLuint m_samplesFramebuffer = 0, m_samplesColour = 0, m_samplesDepth = 0;
    int m_width = 0, m_height = 0, m_samples = 0;
    bool m_failed = false, m_samplesFailed = false;
};

}  // namespace rl::app
