#pragma once
// Where the simulated networks' ads go on the canvas: banners at their anchors and sizes
// (density-independent units, the 1280 x 720 canvas being a 640 x 360 dp landscape phone screen),
// and the full-screen card of an interstitial or video with its countdown and close button.

#include "app/window/widget_list.h"
#include "platform/ads/ads_on_screen.h"

namespace rl::app {

inline constexpr float kCanvasUnitsPerDp = 2.0f;

// On the 1280 x 720 reference screen, which is also the canvas.
CanvasRect bannerRect(const ads::VisibleBanner& banner);

// Window points per dp on a landscape screen of `screen` points: its short side is 360 dp, as on
// the phones the banner sizes are made for (a 1280 x 720 window has 2); on a screen squarer than
// 16:9 (a tablet's 4:3) no more than the canvas fitted to it gives (1.6 at 1024 x 768).
float screenPointsPerDp(Vec2 screen);

// Where the network puts the banner on a screen of `screen` points: anchored to the screen's own
// edges (not the canvas's, which leaves bars on a wider or taller screen), in window points.
CanvasRect bannerScreenRect(const ads::VisibleBanner& banner, Vec2 screen);

// Seconds an ad of that kind plays before it counts as watched to the end.
double adPlaySeconds(ads::FullScreenAdKind kind);

// Seconds a full-screen ad shows before its close button appears (and the back key works).
inline constexpr double kAdCloseAfterSeconds = 3.0;

struct FullScreenAdState {
    double secondsLeft = 0.0;   // of the countdown; 0 once it ended
    bool finished = false;      // the close button now watches it to the end (reward and close)
    bool closable = false;      // the close button is up: after a short count, or at the end
    double secondsToClose = 0;  // until then
};
FullScreenAdState fullScreenAdState(const ads::OnScreenAd& ad);

// The close button of the full-screen card, top right of a canvas `canvasWidth` units wide.
CanvasRect adCloseButtonRect(float canvasWidth = 1280.0f);

}  // namespace rl::app
