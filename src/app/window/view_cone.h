#pragma once
// The directions over the ground a view can see: whatever the camera's pitch, every ray through
// the screen turns no further from `ahead` than its corners do.

#include "app/window/mesh_data.h"

namespace rl::app {

struct ViewCone {
    Vec2 ahead{1.0f, 0.0f};  // over the ground, unit
    float widest = -1.0f;    // the cosine of the widest angle from `ahead` seen; -1 all round
};

}  // namespace rl::app
