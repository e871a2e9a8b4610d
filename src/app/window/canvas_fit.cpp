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
    fit.scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
    fit.size = Vec2(kCanvasWidth, kCanvasHeight) * fit.scale;
    fit.offset = (Vec2(width, height) - fit.size) * 0.5f;
    return fit;
}

}  // namespace rl::app
