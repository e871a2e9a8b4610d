#pragma once
// Rounded rectangles filled in pieces that suit a rasteriser working in 4x4 pixel blocks: a
// middle, four edge strips and a small fan at each corner, with the anti-aliased fringe round the
// outline. Dear ImGui fills a rounded rectangle as one fan of long thin triangles from a corner,
// each of which touches a row of blocks across the whole shape: under a software renderer the
// interface's buttons and panels cost twice their area that way.

#include <imgui.h>

namespace rl::app {

// As ImDrawList::AddRectFilled, for all four corners rounded by `rounding` (square ones as it).
void fillRoundedRect(ImDrawList& list, const ImVec2& min, const ImVec2& max, ImU32 colour,
                     float rounding = 0.0f);

}  // namespace rl::app
