#pragma once
// How the simulated networks behave. The scenario runner's `ads ...` commands change them.

#include "platform/ads/reward.h"

#include <string>

namespace rl::ads {

struct AdSimulationSettings {
    // Loads bring an ad; off: every load completes without one ("No fill"), so nothing shows.
    bool fill = true;
    // Unscaled seconds from a load request to its loaded or failed event; 0 means the next update.
    double latency = 0.5;
    // The secondary network's default placement is ready (once the network is initialised).
    bool secondaryReady = false;
    // The secondary network's default placement, as its dashboard would configure it.
    std::string secondaryPlacement = "rewardedVideo";
    // What a rewarded video watched to the end reports.
    Reward reward;
    // The message of a load that found no ad.
    std::string noFillMessage = "No fill";
};

}  // namespace rl::ads
