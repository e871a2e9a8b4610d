#pragma once
// The post pass: the world's finished picture (a texture, possibly smaller than the window) drawn
// onto the window in one full-view triangle, its edges smoothed on the way (FXAA: where the
// brightness steps across a few pixels, blend along the edge; flat and finely grained areas stay
// as they were). Stretching and smoothing in the same pass costs a software renderer one
// window-sized run instead of two.

#include "app/window/gl_api.h"
#include "app/window/shader_program.h"

namespace rl::app {

class PostPass {
public:
    // Throws std::runtime_error if its shader does not build on this driver.
    explicit PostPass(GlslTarget target);
    ~PostPass();
    PostPass(const PostPass&) = delete;
    PostPass& operator=(const PostPass&) = delete;

    // Draws `picture` (`width` x `height` texels, linear filtered) over x, y, w, h of the window's
    // frame buffer.
    void draw(GLuint picture, int width, int height, int x, int y, int w, int h) const;

private:
    ShaderProgram m_program;
    GLint m_picture = -1, m_texel = -1;
    GLuint m_vao = 0;
};

}  // namespace rl::app
