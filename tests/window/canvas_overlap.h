#pragma once
// Where widgets stand on the canvas against each other, for the layout tests.

#include "app/window/canvas_fit.h"
#include "platform/engine/game_object.h"

namespace rl::app {

// Whether `o` is `ancestor` or lies under it.
inline bool inside(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// Whether the two rectangles share some area (touching edges do not count).
inline bool meet(const CanvasRect& a, const CanvasRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Whether `outer` holds all of `inner`.
inline bool covers(const CanvasRect& outer, const CanvasRect& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
           outer.max.y >= inner.max.y;
}

}  // namespace rl::app
