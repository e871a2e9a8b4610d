#pragma once
// The meshes of a level's land and road, made from its track data: the terrain in square chunks
// that are culled one by one, and the road surface with its edge lines and centre dashes.

#include "app/window/mesh_data.h"
#include "content/track/track_data.h"

#include <cstdint>
#include <vector>

namespace rl::app {

// Vertices in the heightfield's own frame: vertex (ix, iz) at (ix * cell, height, iz * cell); the
// scene places the terrain object at the grid's origin. `chunkCells` cells a side per part. Each
// chunk's rim hangs down as a skirt that hides the seam where a neighbour is drawn coarser; the
// skirts face both ways, or only out of their chunk (enough with the faces turned away from the
// eye culled: from its own side a skirt is always under its own land, and the neighbour's skirt
// closes the seam seen from there).
// Each chunk has coarser stand-ins at every second, fourth ... grid point up to `coarsestStep`
// (a power of two); its skirt hangs as deep as the gap between its details needs.
enum class SkirtFaces { Both, Outward };
// How the levels' land is drawn: chunks of this many cells a side, the farthest at every eighth
// grid point.
inline constexpr int kTerrainChunkCells = 24;
inline constexpr int kTerrainCoarsestStep = 8;
// `hidden` (if any, a flag a cell as cellsUnderRoad gives): cells the full detail leaves out.
MeshData buildTerrainMesh(const content::Heightfield& terrain, int chunkCells = 32,
                          SkirtFaces skirtFaces = SkirtFaces::Both, int coarsestStep = 4,
                          const std::vector<std::uint8_t>* hidden = nullptr);

// In world coordinates, on the road's own surface (the physics mesh's plane), one part per
// `samplesPerPart` samples.
MeshData buildRoadMesh(const content::TrackData& track, int samplesPerPart = 64);

}  // namespace rl::app
