#pragma once
// The meshes of a level's land and road, made from its track data: the terrain in square chunks
// that are culled one by one, and the road surface with its edge lines and centre dashes.

#include "app/window/mesh_data.h"
#include "content/track/track_data.h"

namespace rl::app {

// Vertices in the heightfield's own frame: vertex (ix, iz) at (ix * cell, height, iz * cell); the
// scene places the terrain object at the grid's origin. `chunkCells` cells a side per part.
MeshData buildTerrainMesh(const content::Heightfield& terrain, int chunkCells = 32);

// In world coordinates, on the road's own surface (the physics mesh's plane), one part per
// `samplesPerPart` samples.
MeshData buildRoadMesh(const content::TrackData& track, int samplesPerPart = 64);

}  // namespace rl::app
