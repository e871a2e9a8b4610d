#pragma once
// A linked GLSL program. Sources are written once in the subset OpenGL 3.3 core and OpenGL ES 3.0
// share; each target gets its own #version line (and ES its default precision).

#include "app/window/gl_api.h"

#include <string>
#include <string_view>

namespace rl::app {

enum class GlslTarget { Desktop330, Es300 };

// The first lines of a shader for the target.
std::string glslHeader(GlslTarget target);

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the driver's message in `error` (which stage, which line).
    bool build(GlslTarget target, std::string_view vertexBody, std::string_view fragmentBody,
               std::string& error);
    void use() const { gl::UseProgram(m_program); }
    GLint uniform(const char* name) const { return gl::GetUniformLocation(m_program, name); }
    GLuint id() const { return m_program; }

private:
    GLuint m_program = 0;
};

}  // namespace rl::app
