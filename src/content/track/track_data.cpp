#include "content/track/track_data.h"

namespace rl::content {

Pose worldPose(const TrackData& track, int node) {
    Pose pose;
    // Parents come first, so the walk up always ends; the guard stops a malformed tree.
    for (int i = node, steps = 0; i >= 0 && i < static_cast<int>(track.nodes.size()) && steps <= node;
         i = track.nodes[static_cast<std::size_t>(i)].parent, ++steps) {
        const Pose& local = track.nodes[static_cast<std::size_t>(i)].local;
        pose.position = local.position + local.rotation * pose.position;
        pose.rotation = local.rotation * pose.rotation;
    }
    return pose;
}

}  // namespace rl::content
