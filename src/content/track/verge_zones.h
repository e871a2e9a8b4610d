#pragma once
// The respawn zones along the road's ordinary edges: a vehicle that runs off the road anywhere but
// at a pit or a deep edge and falls a few metres lands in one and comes back at the last
// checkpoint. The pits keep their own zones and the deep edges their fatal ones.

#include <vector>

#include "content/track/track_data.h"

namespace rl::content {

// Sizes of the verge zones, in metres.
namespace verge {
inline constexpr float pieceLength = 40.0f;  // along the road at most, one box per piece and side
inline constexpr float inset = 2.0f;         // from the outer end of the level shoulder
inline constexpr float reach = 45.0f;        // out from the road edge
inline constexpr float minReach = 12.0f;     // less than this beside a hazard's zone: shorter pieces
inline constexpr float minPiece = 3.0f;      // and none shorter than this
inline constexpr float zoneDepth = 20.0f;    // from its top to its bottom
inline constexpr float fallDepth = 2.5f;     // the zone's top lies this far below the road beside it
inline constexpr float hazardMargin = 8.0f;  // kept clear of a pit's or deep edge's ends
}  // namespace verge

// Boxes tagged "respawnplane" in road order, none reaching over a hazard's own zone; `group`
// counts them from 0. `shoulder` is the terrain's level ground beyond each road edge.
std::vector<Volume> buildVergeZones(const TrackData& track, float shoulder);

}  // namespace rl::content
