/*
 * Computes the scale, size and offset that place the canvas in a window; fitScreen widens it for
 * wide windows and leaves the others to fitCanvas.
 */
#include "app/window/canvas_fit.h"

#include <algorithm>

namespace rl::app {

CanvasFit fitCanvas(float width, float height) {
    CanvasFit fit;
    if (width <= 0.0f || height <= 0.0f) {
        fit.scale = 0.0f;
        fit.size = Vec2(0.0f);
        return fit;
    }
    // The tighter side decides: 1024 x 768 gives 0.8, with bars of 96 points.
    fit.scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
    fit.size = Vec2(kCanvasWidth, kCanvasHeight) * fit.scale;
    fit.offset = (Vec2(width, height) - fit.size) * 0.5f;
    return fit;
}

CanvasFit fitScreen(float width, float height) {
    if (width <= 0.0f || height <= 0.0f || width * kCanvasHeight <= height * kCanvasWidth)
        return fitCanvas(width, height);
    CanvasFit fit;
    fit.scale = height / kCanvasHeight;
    // 2400 x 1080 gives scale 1.5 and 1600 units.
    fit.width = width / fit.scale;
    fit.size = Vec2(width, height);
    return fit;
}

}  // namespace rl::app
