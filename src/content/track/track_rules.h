#pragma once
// Sizes the level data checks and the track generator uses, kept in one place so that a level the
// parser accepts is always one the generator can lay out.

namespace rl::content::rules {

inline constexpr float startLineDistance = 12.0f;  // metres from the road's start to the start line
inline constexpr float startPoseDistance = 5.0f;   // where the vehicle waits, behind the line
inline constexpr float finishRunout = 50.0f;       // road after the finish line, to stop on

inline constexpr float dropLength = 48.0f;  // metres along the road: a vehicle at top speed still falls in
inline constexpr float dropWidth = 22.0f;   // metres out from the road edge
inline constexpr float edgeLength = 64.0f;
inline constexpr float edgeWidth = 34.0f;
inline constexpr float hazardGap = 30.0f;        // free road between two hazards
inline constexpr float hazardToGate = 25.0f;     // free road between a hazard and a gate
inline constexpr float hazardFreeStart = 60.0f;  // no hazard this close to the start line
inline constexpr float hazardFreeEnd = 50.0f;    // nor to the finish line

inline constexpr float coinSpacing = 4.0f;      // metres between the coins of a row
inline constexpr float pickupGap = 6.0f;        // free road between two pickups
inline constexpr float pickupToGate = 8.0f;     // free road between a pickup and a gate
inline constexpr float pickupFreeEnds = 15.0f;  // no pickup this close to the start or finish line

// Road a level needs for its hazards, and for its gates and pickups, in metres. The slack leaves room
// for the spreading and jitter of the placement, which cannot pack items end to end.
inline constexpr float placementSlack = 1.3f;

inline float hazardRoadNeeded(int drops, int deepEdges, int checkpoints) {
    return hazardFreeStart + hazardFreeEnd +
           placementSlack * (static_cast<float>(drops) * (dropLength + hazardGap) +
                             static_cast<float>(deepEdges) * (edgeLength + hazardGap) +
                             static_cast<float>(checkpoints) * 2.0f * hazardToGate);
}

inline float pickupRoadNeeded(int coinRows, int coinsPerRow, int singles, int checkpoints) {
    const float row = static_cast<float>(coinsPerRow - 1) * coinSpacing + pickupGap;
    return 2.0f * pickupFreeEnds +
           placementSlack * (static_cast<float>(coinRows) * row + static_cast<float>(singles) * pickupGap +
                             static_cast<float>(checkpoints) * 2.0f * pickupToGate);
}

}  // namespace rl::content::rules
