#include "app/window/shadow_map.h"

#include "platform/engine/base/log.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {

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
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &m_framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    const GLenum none = GL_NONE;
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
    const Vec3 up = std::fabs(towards.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float depth = radius * 3.0f;
    glm::mat4 view = glm::lookAt(centre + towards * depth, centre, up);
    // Snap the centre to whole texels in the sun's view: a still world keeps still shadow edges.
    const float texel = 2.0f * radius / static_cast<float>(m_size > 0 ? m_size : 1);
    const glm::vec4 c = view * glm::vec4(centre, 1.0f);
    const glm::vec2 snapped(std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel);
    view = glm::translate(glm::mat4(1.0f), Vec3(snapped.x - c.x, snapped.y - c.y, 0.0f)) * view;
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, depth * 2.0f);
    m_viewProjection = projection * view;
}

void ShadowMap::begin() const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl::Viewport(0, 0, m_size, m_size);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::end() const { gl::BindFramebuffer(GL_FRAMEBUFFER, 0); }

glm::mat4 ShadowMap::lookup() const {
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), Vec3(0.5f)) * glm::scale(glm::mat4(1.0f), Vec3(0.5f));
    return bias * m_viewProjection;
}

}  // namespace rl::app
