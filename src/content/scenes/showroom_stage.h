#pragma once
// Where the showroom's stage stands: its floor's centre, under the shown vehicle's wheels. The
// showroom camera stays at (0, 1.6, -6) looking along +z; from there the vehicle stands whole, a
// little below the eye, in the free space between the side panels.

#include "platform/engine/math.h"

namespace rl::content {

inline const Vec3 kShowroomStage{0.0f, -0.05f, 2.2f};

}  // namespace rl::content
