/*
 * Merges the saved window values with the command line's flags and saves the settings only when a
 * value differs, so a start without flags writes nothing.
 */
#include "app/window/window_settings.h"

#include "platform/services/settings.h"

namespace rl::app {

WindowSettings resolveWindowSettings(const Options& options, services::Settings& settings) {
    WindowSettings w;
    w.fullscreen = settings.getBool("fullscreen");
    w.width = settings.getInt("windowWidth");
    w.height = settings.getInt("windowHeight");
    bool changed = false;
    if (options.fullscreen && *options.fullscreen != w.fullscreen) {
        w.fullscreen = *options.fullscreen;
        changed = settings.set("fullscreen", w.fullscreen) || changed;
    }
    if (options.screenWidth > 0 && options.screenHeight > 0 &&
        (options.screenWidth != w.width || options.screenHeight != w.height)) {
        w.width = options.screenWidth;
        w.height = options.screenHeight;
        changed = settings.set("windowWidth", w.width) || changed;
        // set() stands before || so that it runs even when changed is already true; swapped, a new
        // width would keep the height from being stored.
        changed = settings.set("windowHeight", w.height) || changed;
    }
    if (changed) settings.save();
    return w;
}

void rememberWindowSize(services::Settings& settings, int width, int height) {
    // One short side is enough to drop the size: 300 by 600 leaves the remembered values alone.
    if (width < 320 || height < 240) return;
    if (settings.getInt("windowWidth") == width && settings.getInt("windowHeight") == height) return;
    settings.set("windowWidth", width);
    settings.set("windowHeight", height);
    settings.save();
}

}  // namespace rl::app
