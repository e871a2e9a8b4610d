/*
 * Keeps one list of OpenGL functions and turns it into code by handing it a macro that says what
 * to make of each entry. An entry pairs the short name used in this namespace with the real gl
 * name, which supplies the pointer's type. The list is expanded here into declarations and in
 * gl_api.cpp into null pointers and the lookups in load(). One new entry therefore brings all
 * three, but it also becomes a requirement, since load() fails when a function is missing. A
 * context must be current for load(), and load() must succeed before the pointers are called.
 */
#pragma once
// The OpenGL functions the window uses, as pointers fetched from the context at start-up. They
// live in this namespace (gl::Clear, gl::DrawElements ...): globals named glXxx would replace
// libGL's own. Everything here is in both OpenGL 3.3 core and OpenGL ES 3.0.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
#else
#ifndef GL_GLEXT_PROTOTYPES
// Without this macro SDL's header declares only the oldest functions as such; newer ones like
// glCreateShader would get just a pointer typedef. The list takes the type of each real function
// through decltype, which needs a declaration, so the macro has to be defined before the include.
// It comes too late if SDL_opengl.h was already included without it, as the header's guard skips
// the second pass. Only the types are used: decltype does not evaluate its operand, so nothing
// here needs the real symbols at link time.
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
#endif

#include <string>

// One function a line; the formatter would fold them together.
// clang-format off
#define RL_GL_FUNCTIONS(X)                                 \
    X(Clear, glClear)                                      \
    X(ClearColor, glClearColor)                            \
    X(Viewport, glViewport)                                \
    X(Scissor, glScissor)                                  \
    X(Enable, glEnable)                                    \
    X(Disable, glDisable)                                  \
    X(BlendFunc, glBlendFunc)                              \
    X(DepthMask, glDepthMask)                              \
    X(DepthFunc, glDepthFunc)                              \
    X(CullFace, glCullFace)                                \
    X(FrontFace, glFrontFace)                              \
    X(PolygonOffset, glPolygonOffset)                      \
    X(DrawElements, glDrawElements)                        \
    X(DrawArrays, glDrawArrays)                            \
    X(GetError, glGetError)                                \
    X(GetString, glGetString)                              \
    X(GetIntegerv, glGetIntegerv)                          \
    X(ReadPixels, glReadPixels)                            \
    X(PixelStorei, glPixelStorei)                          \
    X(ReadBuffer, glReadBuffer)                            \
    X(GenTextures, glGenTextures)                          \
    X(BindTexture, glBindTexture)                          \
    X(TexImage2D, glTexImage2D)                            \
    X(TexParameteri, glTexParameteri)                      \
    X(DeleteTextures, glDeleteTextures)                    \
    X(ActiveTexture, glActiveTexture)                      \
    X(GenerateMipmap, glGenerateMipmap)                    \
    X(CreateShader, glCreateShader)                        \
    X(ShaderSource, glShaderSource)                        \
    X(CompileShader, glCompileShader)                      \
    X(GetShaderiv, glGetShaderiv)                          \
    X(GetShaderInfoLog, glGetShaderInfoLog)                \
    X(DeleteShader, glDeleteShader)                        \
    X(CreateProgram, glCreateProgram)                      \
    X(AttachShader, glAttachShader)                        \
    X(LinkProgram, glLinkProgram)                          \
    X(GetProgramiv, glGetProgramiv)                        \
    X(GetProgramInfoLog, glGetProgramInfoLog)              \
    X(DeleteProgram, glDeleteProgram)                      \
    X(UseProgram, glUseProgram)                            \
    X(BindAttribLocation, glBindAttribLocation)            \
    X(GetUniformLocation, glGetUniformLocation)            \
    X(Uniform1i, glUniform1i)                              \
    X(Uniform1f, glUniform1f)                              \
    X(Uniform2f, glUniform2f)                              \
    X(Uniform3f, glUniform3f)                              \
    X(Uniform3fv, glUniform3fv)                            \
    X(Uniform4fv, glUniform4fv)                            \
    X(UniformMatrix4fv, glUniformMatrix4fv)                \
    X(GenBuffers, glGenBuffers)                            \
    X(BindBuffer, glBindBuffer)                            \
    X(BufferData, glBufferData)                            \
    X(BufferSubData, glBufferSubData)                      \
    X(DeleteBuffers, glDeleteBuffers)                      \
    X(GenVertexArrays, glGenVertexArrays)                  \
    X(BindVertexArray, glBindVertexArray)                  \
    X(DeleteVertexArrays, glDeleteVertexArrays)            \
    X(EnableVertexAttribArray, glEnableVertexAttribArray)  \
    X(VertexAttribPointer, glVertexAttribPointer)          \
    X(VertexAttribDivisor, glVertexAttribDivisor)          \
    X(DrawElementsInstanced, glDrawElementsInstanced)      \
    X(GenFramebuffers, glGenFramebuffers)                  \
    X(BindFramebuffer, glBindFramebuffer)                  \
    X(DeleteFramebuffers, glDeleteFramebuffers)            \
    X(FramebufferTexture2D, glFramebufferTexture2D)        \
    X(CheckFramebufferStatus, glCheckFramebufferStatus)    \
    X(DrawBuffers, glDrawBuffers)                          \
    X(ColorMask, glColorMask)                              \
    X(Uniform2fv, glUniform2fv)                            \
    X(GenQueries, glGenQueries)                            \
    X(DeleteQueries, glDeleteQueries)                      \
    X(BeginQuery, glBeginQuery)                            \
    X(EndQuery, glEndQuery)                                \
    X(GetQueryObjectuiv, glGetQueryObjectuiv)              \
    X(BlitFramebuffer, glBlitFramebuffer)                  \
    X(GenRenderbuffers, glGenRenderbuffers)                \
    X(BindRenderbuffer, glBindRenderbuffer)                \
    X(DeleteRenderbuffers, glDeleteRenderbuffers)          \
    X(RenderbufferStorageMultisample, glRenderbufferStorageMultisample) \
    X(FramebufferRenderbuffer, glFramebufferRenderbuffer)
// clang-format on

namespace rl::app::gl {

// X(Clear, glClear) becomes an extern pointer named Clear with the type of a pointer to ::glClear,
// so calls are checked against the real signature and use its calling convention. The leading ::
// looks the function up among the globals, not in this namespace. Without extern every source file
// that includes this header would define its own copy of each pointer, and linking would fail on
// the duplicates.
#define RL_GL_DECLARE(name, function) extern decltype(&::function) name;
// The macro is dropped straight after this expansion so that it does not leak into the files that
// include the header. The order of the list makes no difference to the declarations; it matters in
// load(), which looks the names up from top to bottom and so decides which missing one is
// reported.
RL_GL_FUNCTIONS(RL_GL_DECLARE)
#undef RL_GL_DECLARE

// Fetches every pointer from the current context; the error names the first one missing.
bool load(std::string& error);

// What the driver calls itself ("llvmpipe (LLVM 15.0.6, 256 bits)" ...).
std::string rendererName();

}  // namespace rl::app::gl
