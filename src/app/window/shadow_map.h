#pragma once
// The sun's shadow map: one depth texture seen from the sun, fitted to a box around the part of
// the world near the camera (where a shadow is big enough to see). The box moves in steps of a
// whole number of texels, an eighth of its size, so the still land and scenery keep the same
// texels between steps: the map is drawn whole only when the box has stepped or the sun has
// turned, and between steps only where a caster moved (the driven vehicle), inside a scissored
// rectangle around where it was and where it is. Receivers sample it with hardware-compared taps.

#include "app/window/gl_api.h"
#include "app/window/mesh_data.h"
#include "platform/engine/math.h"

#include <vector>

namespace rl::app {

// A rectangle of the map's texels, x0/y0 included, x1/y1 not; empty when x1 <= x0 or y1 <= y0.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool overlaps(const TexelRect& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    void add(const TexelRect& o);  // grows to hold `o` too
};

// The parts of the map that changed: rectangles that overlap or nearly touch become one, and past
// a few all become one (each part costs a pass; a scissored clear costs a software renderer a
// fragment run a texel).
class TexelParts {
public:
    void add(const TexelRect& rect);
    const std::vector<TexelRect>& rects() const { return m_rects; }
    long long area() const;

private:
    std::vector<TexelRect> m_rects;
};

class ShadowMap {
public:
    // `size` texels square; 0 makes none (no shadows).
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ready() const { return m_framebuffer != 0; }
    int size() const { return m_size; }
    // Fits the sun's view to hold a box `radius` metres each way around `centre`.
    void fit(const Vec3& centre, float radius, const Vec3& sunTowards);
    // The fitted view is not the one the map holds: it wants drawing whole.
    bool stale() const { return !m_drawn || m_viewProjection != m_drawnViewProjection; }
    // What the map holds is no longer known (a frame drew none): the next frame draws it whole.
    void forget() { m_drawn = false; }
    // The map's texels a world box falls on (clamped to the map, a texel of margin).
    TexelRect footprint(const Bounds& world) const;
    // Binds the map to draw depth into, the whole of it or only `part` (cleared and scissored);
    // sets the viewport.
    void begin();
    void begin(const TexelRect& part);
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
    glm::mat4 m_drawnViewProjection{1.0f};
    bool m_drawn = false;
};

}  // namespace rl::app
