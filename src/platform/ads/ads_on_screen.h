#pragma once
// What the simulated networks have on screen, for the window layer to draw house ads.

#include "platform/ads/ad_position.h"
#include "platform/ads/ad_size.h"

#include <string>
#include <string_view>

namespace rl::ads {

enum class FullScreenAdKind { Interstitial, RewardedVideo, SecondaryVideo };

// "interstitial", "rewarded video", "secondary video".
constexpr std::string_view fullScreenAdKindName(FullScreenAdKind kind) {
    switch (kind) {
        case FullScreenAdKind::Interstitial:
            return "interstitial";
        case FullScreenAdKind::RewardedVideo:
            return "rewarded video";
        case FullScreenAdKind::SecondaryVideo:
            return "secondary video";
    }
    return "unknown";
}

// A full-screen ad covering the game.
struct OnScreenAd {
    FullScreenAdKind kind = FullScreenAdKind::Interstitial;
    std::string unitId;            // ad unit (the placement name for the secondary network)
    double secondsOnScreen = 0.0;  // unscaled seconds since its show
};

// A banner view that is visible now.
struct VisibleBanner {
    std::string unitId;
    AdSize size;                            // dp
    AdPosition position = AdPosition::Top;  // anchor on the screen
    bool loaded = false;                    // false: the view is there but has nothing to display yet
};

}  // namespace rl::ads
