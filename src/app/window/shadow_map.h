#pragma once
// The sun's shadow map: one depth texture seen from the sun, fitted each frame to a box around
// the part of the world near the camera (where a shadow is big enough to see), and snapped to
// whole texels so the shadows' edges do not crawl as the camera moves. Receivers sample it with
// four hardware-compared taps (soft edges).

#include "app/window/gl_api.h"
#include "platform/engine/math.h"

namespace rl::app {

class ShadowMap {
public:
    // `size` texels square; 0 makes none (no shadows).
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ready() const { return m_framebuffer != 0; }
    int size() const { return m_size; }
    // Fits the sun's view around `centre` (a box `radius` metres each way).
    void fit(const Vec3& centre, float radius, const Vec3& sunTowards);
    // Binds the map to draw depth into (clears it and sets the viewport).
    void begin() const;
    // Back to the window's frame buffer.
    void end() const;
    GLuint texture() const { return m_texture; }
    const glm::mat4& viewProjection() const { return m_viewProjection; }
    // World to the map's texture space (0..1 each way, depth 0..1).
    glm::mat4 lookup() const;

private:
    int m_size = 0;
    GLuint m_texture = 0, m_framebuffer = 0;
    glm::mat4 m_viewProjection{1.0f};
};

}  // namespace rl::app
