#pragma once
// The window's size and mode: the command line's --fullscreen, --windowed and --screensize win and
// are remembered in the settings file (keys fullscreen, windowWidth, windowHeight); without them
// the remembered values are used.

#include "app/command_line.h"

namespace rl::services {
class Settings;
}

namespace rl::app {

struct WindowSettings {
    int width = 1280;  // window points
    int height = 720;
    bool fullscreen = false;  // the desktop's resolution, no mode change
    bool openGlEs = false;    // an OpenGL ES 3.0 context, as a phone has, instead of 3.3 core
    int multisamples = 0;     // anti-aliasing samples a pixel (0 none); without them if the driver refuses
};

// Reads the remembered values, applies the flags and, if a flag changed one, saves the file.
WindowSettings resolveWindowSettings(const Options& options, services::Settings& settings);

// Remembers a size the player gave the window by dragging it (windowed only).
void rememberWindowSize(services::Settings& settings, int width, int height);

}  // namespace rl::app
