#pragma once
// The warning posts, rails and signs at a level's deep edges, one part per edge, in world
// coordinates. Material slots: 0 white paint, 1 warning red, 2 steel, 3 sign yellow.

#include "app/window/mesh_data.h"
#include "content/track/track_data.h"

namespace rl::app {

MeshData buildDangerMesh(const content::TrackData& track);

}  // namespace rl::app
