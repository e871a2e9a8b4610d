#pragma once
// The part of the screen the sky can show through in a level: above a tilted plane through the
// eye that dips `dip` (the sine of the angle) below the horizon straight ahead. Lower down the land
// and the far ranges cover everything, so the sky's pixels there would all be thrown away; a
// software renderer still runs the sky's shader on them before the depth test does.

#include "app/window/far_range_feet.h"
#include "platform/engine/math.h"

#include <vector>

namespace rl::app {

// Corners (normalised device coordinates, counter-clockwise, a convex fan of 0 to 5) of the
// screen rectangle's part above the plane. The whole screen when the view looks straight up or
// down.
std::vector<Vec2> skyPolygon(const glm::mat4& inverseViewProjection, const Vec3& eye, const Vec3& forward,
                             float dip);

// How far to the side a view reaches over the ground: the cosine of the widest angle between
// `ahead` (unit, x/z) and its corners' far points; -1 where that means nothing (a view straight
// up or down).
float viewWidth(const glm::mat4& inverseViewProjection, const Vec3& eye, Vec2 ahead);

// The dip (as skyPolygon takes it) of the highest sky edge under which everything in view is
// covered by the far ranges round the eye (`cover`, a ring of directions in order), never deeper
// than `deepest`: where the ranges stand above the horizon all round the view, the sky need not
// be drawn behind them.
float skyDipOver(const std::vector<RangeCover>& cover, const glm::mat4& inverseViewProjection,
                 const Vec3& eye, const Vec3& forward, float deepest);

}  // namespace rl::app
