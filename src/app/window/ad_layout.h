#pragma once
// Where the simulated networks' ads go on the canvas: banners at their anchors and sizes
// (density-independent units, the 1280 x 720 canvas being a 640 x 360 dp landscape phone screen),
// and the full-screen card of an interstitial or video with its countdown and close button.

#include "app/window/widget_list.h"
#include "platform/ads/ads_on_screen.h"

namespace rl::app {

inline constexpr float kCanvasUnitsPerDp = 2.0f;

CanvasRect bannerRect(const ads::VisibleBanner& banner);

// Seconds an ad of that kind plays before it counts as watched to the end.
double adPlaySeconds(ads::FullScreenAdKind kind);

struct FullScreenAdState {
    double secondsLeft = 0.0;  // of the countdown; 0 once it ended
    bool finished = false;     // the close button now watches it to the end (reward and close)
};
FullScreenAdState fullScreenAdState(const ads::OnScreenAd& ad);

// The close button of the full-screen card, top right.
CanvasRect adCloseButtonRect();

}  // namespace rl::app
