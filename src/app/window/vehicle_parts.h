#pragma once
// Shaped parts the vehicle bodies are built from, in the chassis frame (+z forward, +y up, +x the
// vehicle's left): bevelled blocks, side profiles extruded across the body, glass panes, flared
// wheel arches, lamps, mirrors. Each resets the builder's transform when done.

#include "app/window/mesh_builder.h"

#include <vector>

namespace rl::app::parts {

// Paint slots of a body: 0 paint, 1 glass, 2 trim (tyre-dark), 3 metal.
inline const Paint kPaint{0, Vec3(1.0f)};
inline const Paint kPaintShade{0, Vec3(0.78f)};
inline const Paint kGlass{1, Vec3(1.0f)};
inline const Paint kTrim{2, Vec3(1.0f)};
inline const Paint kTrimLight{2, Vec3(2.6f)};
inline const Paint kMetal{3, Vec3(1.0f)};
inline const Paint kHeadlamp{2, Vec3(9.5f, 9.2f, 8.0f)};
inline const Paint kTailLamp{2, Vec3(8.0f, 0.6f, 0.5f)};
inline const Paint kAmber{2, Vec3(9.0f, 5.0f, 0.8f)};

// A box with its four long edges (along z) bevelled by `bevel`.
void bevelBox(MeshBuilder& b, const Vec3& centre, const Vec3& half, float bevel, const Paint& paint);
// An outline seen from the side, points (z, y) in any winding, extruded across x from -halfWidth to
// +halfWidth around `x`. It must be star-shaped around its centroid.
void sideProfile(MeshBuilder& b, const std::vector<Vec2>& zy, float x, float halfWidth, const Paint& paint);
// A thin pane between two points of a side profile (z, y), `halfWidth` across x: a windscreen
// along a sloped front, a rear window.
void pane(MeshBuilder& b, Vec2 from, Vec2 to, float halfWidth, float x, const Paint& paint);
// A window on the body's side at `x` (sign gives the side): the outline (z, y), a thin slab.
void sideWindow(MeshBuilder& b, const std::vector<Vec2>& zy, float x, const Paint& paint);
// A flared arch over a wheel at (side x, y, z) of radius r: an arc of trim from front to back.
void wheelArch(MeshBuilder& b, const Vec3& wheel, float radius, float width, const Paint& paint);
// A round lamp facing +z (or -z when `back`) at `at`.
void lamp(MeshBuilder& b, const Vec3& at, float radius, bool back, const Paint& paint);
// A door mirror on a short arm at `at`, on the side of at.x.
void mirror(MeshBuilder& b, const Vec3& at);
// A tube (roll cage, rack rail) through the points, `thick` half width.
void tube(MeshBuilder& b, const std::vector<Vec3>& points, float thick, const Paint& paint);
// A spare wheel standing on the back at `at`, facing -z.
void spareWheel(MeshBuilder& b, const Vec3& at, float radius, float halfWidth);

}  // namespace rl::app::parts
