#pragma once
// The scenery's meshes, standing on their origin (+y up), about a typical size: the instances
// scale them. Slot 0 is the leaves (or the rock, or the fence's wood), slot 1 the bark.

#include "app/window/mesh_builder.h"
#include "content/track/scenery_layout.h"

namespace rl::app {

MeshData buildSceneryMesh(content::SceneryKind kind);
// The roadside shoulders: a strip of gravel out from each road edge down onto the land.
MeshData buildShoulderMesh(const content::TrackData& track, int samplesPerPart = 64);
// Two rings of distant mountains around the origin, `radius` metres out, their feet 200 m under
// y 0: each column of a ring is two vertices, its foot and then its top.
MeshData buildFarRangeMesh(int levelIndex, float radius);

}  // namespace rl::app
