#pragma once
// The game's 1280 x 720 reference canvas scaled into a window of any size, keeping its aspect:
// bars fill the rest (letterbox or pillarbox). The window itself draws a canvas that widens on a
// screen wider than 16:9 (fitScreen): widgets at the left or right edge follow that edge, the rest
// stay centred (widget_list.h). Window units are SDL's window points.

#include "platform/engine/math.h"

namespace rl::app {

inline constexpr float kCanvasWidth = 1280.0f;
inline constexpr float kCanvasHeight = 720.0f;

struct CanvasFit {
    float scale = 1.0f;                      // window points per canvas unit
    Vec2 offset{0.0f};                       // window position of the canvas's top-left corner
    Vec2 size{kCanvasWidth, kCanvasHeight};  // the canvas's extent in window points
    float width = kCanvasWidth;              // canvas units across: 1280, more on a wide screen

    // How many canvas units the canvas gained across on a wide screen (0 at 16:9 or narrower).
    float widening() const { return width - kCanvasWidth; }

    // Canvas units (x right, y down from the top-left) to window points, and back.
    Vec2 toWindow(Vec2 canvas) const { return offset + canvas * scale; }
    Vec2 toCanvas(Vec2 window) const { return scale > 0.0f ? (window - offset) / scale : Vec2(-1.0f); }
    float toWindow(float canvasLength) const { return canvasLength * scale; }
};

// The largest canvas that fits a window of `width` x `height` points, centred in it. A window of
// zero size (minimised) gives scale 0 and nothing drawn.
CanvasFit fitCanvas(float width, float height);

// What the window draws: on a window wider than 16:9 a canvas as wide as the window and 720 units
// high, filling it (no bars); else fitCanvas.
CanvasFit fitScreen(float width, float height);

}  // namespace rl::app
