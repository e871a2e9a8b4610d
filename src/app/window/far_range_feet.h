#pragma once
// The far ranges' feet hang hundreds of metres under the land so that no eye height shows their
// foot; but every pixel they cover is a fragment run, hidden by the land or not. Each frame each
// column's foot is raised as far as it can go without opening a gap: to a little under where the
// sky stops (which the land covers below), to where the land in front of it is sure to hide the
// rest, and, for the farther layer, to the top of the nearer layer in front of it.

#include "app/window/land_blocks.h"
#include "app/window/mesh_data.h"
#include "app/window/view_cone.h"

#include <vector>

namespace rl::app {

// How high the drawn land reaches round an eye, seen from it: for any detail the land is drawn
// at, never higher than it is.
class LandHorizon {
public:
    explicit LandHorizon(const content::Heightfield& land) : m_blocks(land) {}
    // The tangent of the angle above the horizontal under which every ray from `eye` along
    // `direction` (x/z, unit) meets land within `reach` metres over the ground; a large negative
    // value where no land is met.
    float rise(const Vec3& eye, Vec2 direction, float reach) const;
    static constexpr float kNone = LandBlocks::kNone;

private:
    LandBlocks m_blocks;
};

// The lowest each column of `built` (as buildFarRangeMesh makes it: foot and top in turn, a layer
// after another, every layer at the same angles) must reach down to, in the mesh's frame (whose
// origin stands at `origin`, world, under the eye `eye`, world): a fifth under the sky's edge
// `skyDip` (a sine) under the horizon, and no lower than the land within `reach` (if `land`) or the
// nearer layer's top hide it.
// Only the columns in `view` are raised over the land (the rest, out of sight, reach down to the
// sky's edge): the marching is the dear part.
std::vector<float> farRangeFootings(const std::vector<MeshVertex>& built, const Vec3& origin, const Vec3& eye,
                                    float skyDip, const LandHorizon* land, float reach, ViewCone view = {});

// Round `eye` (world), the ranges standing round it at `origin` (world): each column's direction
// (x/z, unit) and the tangent of the angle under which the ranges (their feet raised as
// farRangeFootings raises them) cover everything there: the higher of the layers' tops.
struct RangeCover {
    Vec2 direction;
    float rise;
};
std::vector<RangeCover> farRangeCover(const std::vector<MeshVertex>& built, const Vec3& origin,
                                      const Vec3& eye);

// `built` with each column's foot raised to at least its footing (one a column) but not above its
// top, its haze (uv.y) and shade (tint) what the column had at that height.
std::vector<MeshVertex> raisedFarRangeFeet(const std::vector<MeshVertex>& built,
                                           const std::vector<float>& footings);

}  // namespace rl::app
