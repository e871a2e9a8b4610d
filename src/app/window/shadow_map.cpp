/*
 * Keeps a depth texture of the scene as the sun sees it, and works out which of its texels need
 * drawing again. A frame first calls fit, which sets the view; stale then tells whether that view
 * differs from the one last drawn whole. If it does, begin() redraws everything; if not, footprint
 * gives the rectangles of moved casters, TexelParts merges them, and begin(part) redraws each
 * alone. Either way end() must follow, since it turns the scissor off and unbinds the map.
 */
#include "app/window/shadow_map.h"

#include "platform/engine/base/log.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {

void TexelRect::add(const TexelRect& o) {
    // An empty rectangle still has coordinates: adding a default one to 100..120 would otherwise
    // stretch it down to 0.
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

void TexelParts::add(const TexelRect& rect) {
    if (rect.empty()) return;
    constexpr int kNear = 16;  // texels: closer parts are drawn as one
    constexpr std::size_t kMostParts = 4;
    TexelRect grown = rect;
    // A merged rectangle can reach parts the smaller one missed, so the search restarts after each
    // merge. With x ranges 0..10 and 20..30 the gap of 10 is under kNear and they become 0..30; a
    // gap of exactly 16 stays apart. The break is needed because erase invalidates the iterator.
    for (bool merged = true; merged;) {
        merged = false;
        const TexelRect reach{grown.x0 - kNear, grown.y0 - kNear, grown.x1 + kNear, grown.y1 + kNear};
        for (auto it = m_rects.begin(); it != m_rects.end(); ++it)
            if (it->overlaps(reach)) {
                grown.add(*it);
                m_rects.erase(it);
                merged = true;
                break;
            }
    }
    m_rects.push_back(grown);
    if (m_rects.size() > kMostParts) {
        TexelRect all;
        for (const TexelRect& r : m_rects) all.add(r);
        m_rects = {all};
    }
}

long long TexelParts::area() const {
    long long sum = 0;
    for (const TexelRect& r : m_rects) sum += r.area();
    return sum;
}

// A size of 0 or less makes no GL calls, and an incomplete frame buffer resets both names to 0;
// ready() is false in either case.
ShadowMap::ShadowMap(int size) : m_size(size) {
    if (size <= 0) return;
    gl::GenTextures(1, &m_texture);
    gl::BindTexture(GL_TEXTURE_2D, m_texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sample returns the result of testing a reference depth against the
    // map, not the stored depth itself.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &m_framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are switched off; desktop GL
    // 3.3 may otherwise call the frame buffer incomplete.
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::info("window: no shadow map on this driver (frame buffer status " + std::to_string(status) +
                  ")");
        gl::DeleteFramebuffers(1, &m_framebuffer);
        gl::DeleteTextures(1, &m_texture);
        m_framebuffer = m_texture = 0;
    }
}

ShadowMap::~ShadowMap() {
    if (m_framebuffer) gl::DeleteFramebuffers(1, &m_framebuffer);
    if (m_texture) gl::DeleteTextures(1, &m_texture);
}

void ShadowMap::fit(const Vec3& centre, float radius, const Vec3& sunTowards) {
    const Vec3 towards = glm::normalize(sunTowards);
    // lookAt breaks down when up is parallel to the view, so a nearly overhead sun uses z instead.
    const Vec3 up = std::fabs(towards.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The box is larger than the radius by an eighth each way; its centre moves in whole steps of
    // texels, at most that eighth, so the radius around `centre` stays inside it between steps.
    const float half = radius * 1.125f;
    const float texel = 2.0f * half / static_cast<float>(m_size > 0 ? m_size : 1);
    // For radius 64 and size 1024, half is 72 and a texel 0.140625; 8 / 0.140625 floors to 56
    // texels, a step of 7.875. A step is never less than one texel.
    const float step = texel * std::max(1.0f, std::floor(radius * 0.125f / texel));
    const float depth = radius * 3.0f;
    // The sun's turn alone, then the centre snapped to whole steps in all three of the sun's
    // axes: between steps the view matrix is the same, bit for bit.
    const glm::mat4 turn = glm::lookAt(Vec3(0.0f), -towards, up);
    const Vec3 c = Vec3(turn * glm::vec4(centre, 1.0f));
    const Vec3 snapped(std::floor(c.x / step) * step + step * 0.5f,
                       std::floor(c.y / step) * step + step * 0.5f, std::floor(c.z / step) * step);
    // The centre lands at depth 192 for radius 64, midway between the planes at 0 and 384, so
    // casters well outside the radius towards the sun still reach the map.
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), -snapped - Vec3(0.0f, 0.0f, depth)) * turn;
    const glm::mat4 projection = glm::ortho(-half, half, -half, half, 0.0f, depth * 2.0f);
    m_viewProjection = projection * view;
}

TexelRect ShadowMap::footprint(const Bounds& world) const {
    if (world.empty) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // The bits of i pick min or max on each axis: i = 5 is max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? world.max.x : world.min.x, (i & 2) ? world.max.y : world.min.y,
                          (i & 4) ? world.max.z : world.min.z);
        const glm::vec4 p = m_viewProjection * glm::vec4(corner, 1.0f);  // orthographic: w is 1
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const float s = static_cast<float>(m_size);
    // The clamp keeps the conversion to int in range yet lets a box off the map stay outside: one
    // far to the left gives -3..-1, which the limits below turn into 0..-1, an empty rectangle.
    auto texel = [&](float ndc) { return std::clamp((ndc * 0.5f + 0.5f) * s, -2.0f, s + 2.0f); };
    // A texel of margin each way: the rasteriser's own rounding of an edge.
    TexelRect r{static_cast<int>(std::floor(texel(x0))) - 1, static_cast<int>(std::floor(texel(y0))) - 1,
                static_cast<int>(std::ceil(texel(x1))) + 1, static_cast<int>(std::ceil(texel(y1))) + 1};
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, m_size);
    r.y1 = std::min(r.y1, m_size);
    return r.empty() ? TexelRect{} : r;
}

void ShadowMap::begin() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl::Viewport(0, 0, m_size, m_size);
    // glClear obeys both the scissor and the depth mask, so these must be set before it or old
    // depths would survive.
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Recorded only for a whole draw; a partial one relies on the texels outside its rectangle
    // already matching this view.
    m_drawnViewProjection = m_viewProjection;
    m_drawn = true;
}

void ShadowMap::begin(const TexelRect& part) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl::Viewport(0, 0, m_size, m_size);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::end() const {
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

glm::mat4 ShadowMap::lookup() const {
    // Halving and then adding a half takes clip space to texture space: -1 becomes 0 and 1 becomes
    // 1.
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), Vec3(0.5f)) * glm::scale(glm::mat4(1.0f), Vec3(0.5f));
    return bias * m_viewProjection;
}

}  // namespace rl::app
