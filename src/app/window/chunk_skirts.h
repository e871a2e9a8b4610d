#pragma once
// Which of a terrain chunk's skirts to draw. A skirt hangs from each side of a chunk to close the
// gap where the neighbour over that side is drawn at another detail; where both are drawn at the
// same detail their edges meet exactly and the skirt would only be drawn under the land, at a
// fragment run for every block it touches.

#include "app/window/mesh_data.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rl::app {

// The detail each chunk of a grid is drawn at this frame, row by row (kNotDrawn: culled).
constexpr int kNotDrawn = -1;

// The sides of chunk `part` (bits by ChunkSide) whose neighbour is drawn at another detail than
// the chunk; a side at the grid's end or over a chunk not drawn needs no skirt.
std::uint8_t sidesToHang(const std::vector<int>& details, int columns, std::size_t part);

// The runs of indices that draw `range` with the skirts of `sides` only: its land first, then
// the sides wanted, those next to each other joined into one run (three runs at most).
struct DrawnRuns {
    std::array<IndexRange, 3> runs{};
    std::size_t count = 0;
    std::uint32_t indices() const;
};
DrawnRuns drawnRuns(const IndexRange& range, std::uint8_t sides);

}  // namespace rl::app
