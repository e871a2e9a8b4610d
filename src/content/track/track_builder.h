#pragma once
// Turns a level's data into its track: the same data gives the same track, bit for bit.

#include "content/track/level_data.h"
#include "content/track/overview_flight.h"
#include "content/track/road_layout.h"
#include "content/track/run_estimate.h"
#include "content/track/terrain_builder.h"
#include "content/track/track_data.h"

namespace rl::content {

struct TrackSettings {
    LayoutSettings layout;
    TerrainSettings terrain;
    OverviewSettings overview;
    DriveModel drive;  // the weakest vehicle, for the fuel can placement
    FuelModel fuel;
    float startHeight =
        1.3f;  // metres above the road of the start pose: every chassis settles down onto its wheels
};

// Expects data that parseLevelData accepts; out-of-range values are clamped into range.
TrackData buildTrack(const LevelData& level, const TrackSettings& settings = {});

}  // namespace rl::content
