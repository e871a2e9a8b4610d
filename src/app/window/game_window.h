#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (or OpenGL ES 3.0, the phones' kind),
// vsync (adaptive where the driver offers it), resizable and high-density aware, and Dear ImGui set
// up on it for the user interface.

#include "app/window/shader_program.h"
#include "app/window/window_settings.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace rl::app {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

class GameWindow {
public:
    // Throws std::runtime_error when no window can be opened (no display, no OpenGL 3.3).
    explicit GameWindow(const WindowSettings& settings, const std::string& title = "Ridgeline");
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* sdl() const { return m_window; }
    // Size in window points (what pointer events use) and in drawable pixels.
    void size(int& width, int& height) const;
    void drawableSize(int& width, int& height) const;
    bool fullscreen() const;

    void swap();
    // The back buffer as drawn since the last swap.
    Pixels readPixels() const;

    GlslTarget glsl() const { return m_es ? GlslTarget::Es300 : GlslTarget::Desktop330; }
    // "adaptive", "on" or "off".
    const std::string& vsync() const { return m_vsync; }
    const std::string& renderer() const { return m_renderer; }
    // SDL's video driver: "x11", "wayland", ... or "offscreen" when there is no display at all.
    std::string videoDriver() const;

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_vsync;
    std::string m_renderer;
    bool m_es = false;
};

}  // namespace rl::app
