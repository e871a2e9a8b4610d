/*
 * Turns a vertex and a fragment body into one linked GL program, putting the target's header
 * before each so that #version comes first. Both stages are compiled, then linked, and the first
 * failure stops the build with its log in the caller's error string. The object owns the linked
 * program and deletes it on destruction, so a GL context must still be current then.
 */
#include "app/window/shader_program.h"

#include <algorithm>
#include <vector>

namespace rl::app {
namespace {

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = gl::CreateShader(stage);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero and is 0 when there is no log; one zeroed char at least
    // keeps log.data() a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl::DeleteShader(shader);
    return 0;
}

}  // namespace

std::string glslHeader(GlslTarget target) {
    if (target == GlslTarget::Es300) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

ShaderProgram::~ShaderProgram() {
    if (m_program) gl::DeleteProgram(m_program);
}

bool ShaderProgram::build(GlslTarget target, std::string_view vertexBody, std::string_view fragmentBody,
                          std::string& error) {
    const std::string header = glslHeader(target);
    const GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertexBody), error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), error);
    if (!fs) {
        gl::DeleteShader(vs);
        return false;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // Attached shaders are only marked for deletion here: GL frees them along with the program, so
    // neither outcome of the link has to clean them up.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        gl::GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        gl::DeleteProgram(program);
        return false;
    }
    // The old program goes only once the new one has linked, so a failed build leaves the previous
    // program in use.
    if (m_program) gl::DeleteProgram(m_program);
    m_program = program;
    return true;
}

}  // namespace rl::app
