#pragma once
// The land the road hides: the cells of the land's grid that lie wholly under the road's surface.
// Drawn at full detail near the eye they cost a software renderer a fragment run for every pixel
// of them, every frame, for land nobody sees; the full detail leaves them out.

#include "content/track/heightfield.h"
#include "content/track/track_data.h"

#include <cstdint>
#include <vector>

namespace rl::app {

// One flag a cell (row by row, (countX - 1) x (countZ - 1)): 1 where all four corners lie under the
// road's surface, at least `margin` metres inside its edges, with the road above the land there.
std::vector<std::uint8_t> cellsUnderRoad(const content::Heightfield& land, const content::RoadMesh& road,
                                         float margin);

}  // namespace rl::app
