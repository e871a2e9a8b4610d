/*
 * Defines the OpenGL function pointers and fills them from the driver by expanding the shared list
 * once for each job; load() must succeed before the pointers are used.
 */
#include "app/window/gl_api.h"

#include <SDL.h>

namespace rl::app::gl {

#define RL_GL_DEFINE(name, function) decltype(&::function) name = nullptr;
RL_GL_FUNCTIONS(RL_GL_DEFINE)
#undef RL_GL_DEFINE

bool load(std::string& error) {
// Returns at the first missing function, so the pointers after it in the list keep their old
// value, null on a first load.
#define RL_GL_LOAD(name, function)                                                    \
    name = reinterpret_cast<decltype(&::function)>(SDL_GL_GetProcAddress(#function)); \
    if (!name) {                                                                      \
        error = "the OpenGL driver has no " #function;                                \
        return false;                                                                 \
    }
    RL_GL_FUNCTIONS(RL_GL_LOAD)
#undef RL_GL_LOAD
    return true;
}

std::string rendererName() {
    // Null until load() has fetched it; the result is then an empty string.
    if (!GetString) return {};
    const GLubyte* name = GetString(GL_RENDERER);
    const GLubyte* version = GetString(GL_VERSION);
    std::string text = name ? reinterpret_cast<const char*>(name) : "unknown renderer";
    if (version) text += std::string(", ") + reinterpret_cast<const char*>(version);
    return text;
}

}  // namespace rl::app::gl
