/*
 * Opens an SDL window with an OpenGL context, fetches the OpenGL functions, then sets up Dear
 * ImGui on top. The constructor's order matters, as each step relies on the one before:
 * attributes, window, context, function pointers, ImGui. A destructor does not run for an object
 * whose constructor threw, so each failing step undoes the earlier ones by hand. After that a
 * frame is drawn to the back buffer, which readPixels() can copy before swap() shows it.
 */
#include "app/window/game_window.h"

#include "app/window/gl_api.h"
#include "platform/engine/base/log.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <stdexcept>

namespace rl::app {
namespace {
std::runtime_error sdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}
}  // namespace

GameWindow::GameWindow(const WindowSettings& settings, const std::string& title) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw sdlError("cannot start the video system");
    m_es = settings.openGlEs;
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        m_es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, m_es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.multisamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings.multisamples);
    }
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
    if (!m_window && settings.multisamples > 0) {
        // No anti-aliased visual: a plain window rather than none.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        // Attributes stay set between calls, so without this reset the second try would ask for
        // multisampling again.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    }
    if (!m_window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        throw sdlError("cannot open the game window");
    }
    SDL_SetWindowMinimumSize(m_window, 320, 240);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        // The error is built before the clean-up, because the SDL calls below could replace the
        // text that SDL_GetError returns.
        const auto error = sdlError(m_es ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context");
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        throw error;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    std::string error;
    // The lookup needs a current context, so it follows SDL_GL_MakeCurrent. The message thrown
    // here is the loader's own, not SDL's.
    if (!gl::load(error)) {
        SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        throw std::runtime_error(error);
    }
    // Adaptive vsync tears a late frame instead of halving the rate; plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) == 0)
        m_vsync = "adaptive";
    else if (SDL_GL_SetSwapInterval(1) == 0)
        m_vsync = "on";
    else
        m_vsync = "off";
    m_renderer = gl::rendererName();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is saved
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(m_window, m_context);
    // The GLSL version has to suit the kind of context made above: 300 es for OpenGL ES 3.0, 330
    // core for desktop 3.3.
    ImGui_ImplOpenGL3_Init(m_es ? "#version 300 es" : "#version 330 core");
    int w = 0, h = 0;
    size(w, h);
    const char* driver = SDL_GetCurrentVideoDriver();
    Log::info("window: " + std::to_string(w) + "x" + std::to_string(h) +
              (fullscreen() ? " fullscreen" : " windowed") + " on " + (driver ? driver : "?") + ", " +
              m_renderer + ", vsync " + m_vsync);
}

GameWindow::~GameWindow() {
    // Tears down in the reverse order of the constructor. ImGui's OpenGL back end deletes its own
    // buffers, textures and shaders, so it must go while the context still exists, and both back
    // ends go before the ImGui context they are attached to.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void GameWindow::size(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

void GameWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

std::string GameWindow::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    // A std::string must not be built from a null pointer, which SDL returns when no video driver
    // is running.
    return driver ? driver : "";
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test also covers
// the desktop mode the constructor asks for.
bool GameWindow::fullscreen() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::swap() { SDL_GL_SwapWindow(m_window); }

// Call it before swap(): OpenGL leaves the back buffer's contents undefined after one. A drawable
// without area gives an empty pixel list.
Pixels GameWindow::readPixels() const {
    Pixels p;
    drawableSize(p.width, p.height);
    if (p.width <= 0 || p.height <= 0) return p;
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(p.height));
    gl::ReadBuffer(GL_BACK);
    // Rules out padding at the end of rows, so that the stride in the buffer is exactly four bytes
    // a pixel.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first and Pixels starts at the top, so rows are copied in
    // reverse: at height 3, output row 0 comes from row 2.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(&bottomUp[row * static_cast<std::size_t>(p.height - 1 - y)], row,
                    &p.rgba[row * static_cast<std::size_t>(y)]);
    // What the screen shows is opaque, whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

}  // namespace rl::app
