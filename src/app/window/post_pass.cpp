#include "app/window/post_pass.h"

#include <stdexcept>
#include <string>

namespace rl::app {
namespace {

// One triangle past the corners covers the view; its uv runs 0..1 over the view.
const char* const kVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Four diagonal neighbours give the brightness gradient; the edge runs across it. Two taps along
// the edge close by, two further out: the further pair is kept unless it reaches outside the
// neighbourhood's brightness (then it crossed another edge). A step below the threshold (texture
// grain, soft shading) is left alone, picked by a mix rather than a branch: a software renderer
// runs both sides of a branch anyway.
const char* const kFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uTexel;  // one texel of the picture in uv
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// The neighbours are read unfiltered (a software renderer's filtered read costs four of them).
float lumaAt(ivec2 p, ivec2 last) { return luma(texelFetch(uPicture, clamp(p, ivec2(0), last), 0).rgb); }
void main() {
    vec3 centre = texture(uPicture, vUv).rgb;
    ivec2 last = textureSize(uPicture, 0) - 1;
    ivec2 at = ivec2(vUv / uTexel);
    float nw = lumaAt(at + ivec2(-1, 1), last);
    float ne = lumaAt(at + ivec2(1, 1), last);
    float sw = lumaAt(at + ivec2(-1, -1), last);
    float se = lumaAt(at + ivec2(1, -1), last);
    float m = luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    // Along the edge: perpendicular to the gradient (up is +y here).
    vec2 dir = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uPicture, vUv - dir * (1.0 / 6.0)).rgb +
                       texture(uPicture, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uPicture, vUv - dir * 0.5).rgb +
                                    texture(uPicture, vUv + dir * 0.5).rgb);
    float lf = luma(far);
    vec3 smoothed = (lf < lo || lf > hi) ? near : far;
    float edge = step(max(0.05, hi * 0.125), hi - lo);
    fragColor = vec4(mix(centre, smoothed, edge), 1.0);
}
)";

}  // namespace

PostPass::PostPass(GlslTarget target) {
    std::string error;
    if (!m_program.build(target, kVertex, kFragment, error))
        throw std::runtime_error("window: a shader does not build: " + error);
    m_picture = m_program.uniform("uPicture");
    m_texel = m_program.uniform("uTexel");
    gl::GenVertexArrays(1, &m_vao);
}

PostPass::~PostPass() {
    if (m_vao) gl::DeleteVertexArrays(1, &m_vao);
}

void PostPass::draw(GLuint picture, int width, int height, int x, int y, int w, int h) const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(x, y, w, h);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_SCISSOR_TEST);
    m_program.use();
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, picture);
    gl::Uniform1i(m_picture, 0);
    gl::Uniform2f(m_texel, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    gl::BindVertexArray(m_vao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}

}  // namespace rl::app
