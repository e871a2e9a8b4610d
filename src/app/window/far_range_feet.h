#pragma once
// The far ranges' feet hang hundreds of metres under the land so that no eye height shows their
// foot; but every pixel they cover is a fragment run, hidden by the land or not. Each frame they
// are raised to a little under where the sky stops (which the land covers below), so they cover
// only the band where they can be seen.

#include "app/window/mesh_data.h"

#include <vector>

namespace rl::app {

// `built` as buildFarRangeMesh makes it (each column a foot, then its top), every foot raised to
// at least `lowest` (the mesh's frame) but not above its top, its haze (uv.y) and shade (tint)
// what the column had at that height.
std::vector<MeshVertex> raisedFarRangeFeet(const std::vector<MeshVertex>& built, float lowest);

// The lowest height (world) the ranges `radius` metres from `eye` have to reach down to: a little
// under the sky's lowest edge, which dips `skyDip` (a sine) under the horizon.
float farRangeLowest(const Vec3& eye, float radius, float skyDip);

}  // namespace rl::app
