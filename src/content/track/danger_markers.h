#pragma once
// What tells the player that an edge is deadly: at every deep edge ("camleave" below it) a line of
// striped posts joined by a rail along the road's edge, and a warning sign before each end. Pits
// and ordinary edges, which only cost a life, have none. Looks only: nothing here collides.

#include <vector>

#include "content/track/track_data.h"

namespace rl::content {

enum class DangerMarkerKind { Post, Rail, Sign };

struct DangerMarker {
    DangerMarkerKind kind = DangerMarkerKind::Post;
    glm::vec3 position{0.0f};             // a post's or sign's foot on the ground; a rail's start
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // horizontal: a rail's run, the way a sign's face looks
    float length = 0.0f;                  // a rail's, in metres
    int hazard = -1;                      // index into TrackData::hazards
};

namespace danger {
inline constexpr float postSpacing = 4.0f;  // metres between posts along the edge
inline constexpr float beyondEnds = 20.0f;  // the line goes on past the cliff's ends, where a
                                            // vehicle that leaves the road still flies into it
inline constexpr float leaveSlope = 1.25f;  // metres along the road per metre out, of a vehicle
                                            // heading off at about 40 degrees: the line starts where
                                            // such a one still reaches the fatal zone's far corner
inline constexpr float postInset = 0.3f;    // from the road's edge, on the road
inline constexpr float postHeight = 1.1f;
inline constexpr float railHeight = 0.8f;  // of the rail above the ground
inline constexpr float signAhead = 6.0f;   // metres before an end of the edge
inline constexpr float signOut = 1.6f;     // beyond the road's edge, on the shoulder
}  // namespace danger

// In road order, hazard by hazard: posts and rails, then the sign.
std::vector<DangerMarker> dangerMarkers(const TrackData& track);

}  // namespace rl::content
