#pragma once
// An offscreen picture the 3D world is drawn into at fewer pixels than the window has, then
// stretched onto the window with a linear filter; the interface is drawn after it at the window's
// own pixels, sharp. Its colour and depth buffers are remade when the size changes.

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

    // Binds the target at `width` x `height` (made or remade as needed); false if the driver
    // cannot make it (then the framebuffer is the window's again).
    bool bind(int width, int height);
    // Stretches the picture onto the window's framebuffer over x, y, width, height.
    void present(int x, int y, int width, int height) const;

private:
    void release();
    GLuint m_framebuffer = 0, m_colour = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
    bool m_failed = false;
};

}  // namespace rl::app
