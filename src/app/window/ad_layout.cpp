#include "app/window/ad_layout.h"

#include "app/window/canvas_fit.h"

#include <algorithm>

namespace rl::app {

float screenPointsPerDp(Vec2 screen) {
    // A phone's short side is 360 dp. A screen squarer than 16:9 (a tablet) has more dp across its
    // short side than that, so an ad never grows past the room the canvas keeps for it there: the
    // canvas is fitted to the screen's width with bars above and below.
    const float phone = std::min(screen.x, screen.y) / (kCanvasHeight / kCanvasUnitsPerDp);
    return std::min(phone, fitCanvas(screen.x, screen.y).scale * kCanvasUnitsPerDp);
}

CanvasRect bannerRect(const ads::VisibleBanner& banner) {
    return bannerScreenRect(banner, Vec2(kCanvasWidth, kCanvasHeight));
}

CanvasRect bannerScreenRect(const ads::VisibleBanner& banner, Vec2 screen) {
    const float perDp = screenPointsPerDp(screen);
    const Vec2 size(static_cast<float>(banner.size.width) * perDp,
                    static_cast<float>(banner.size.height) * perDp);
    const float left = 0.0f, centreX = (screen.x - size.x) * 0.5f, right = screen.x - size.x;
    const float top = 0.0f, centreY = (screen.y - size.y) * 0.5f, bottom = screen.y - size.y;
    Vec2 at(centreX, top);
    switch (banner.position) {
        case ads::AdPosition::Top:
            at = {centreX, top};
            break;
        case ads::AdPosition::Bottom:
            at = {centreX, bottom};
            break;
        case ads::AdPosition::TopLeft:
            at = {left, top};
            break;
        case ads::AdPosition::TopRight:
            at = {right, top};
            break;
        case ads::AdPosition::BottomLeft:
            at = {left, bottom};
            break;
        case ads::AdPosition::BottomRight:
            at = {right, bottom};
            break;
        case ads::AdPosition::Center:
            at = {centreX, centreY};
            break;
    }
    return CanvasRect{at, at + size};
}

double adPlaySeconds(ads::FullScreenAdKind kind) {
    return kind == ads::FullScreenAdKind::Interstitial ? 5.0 : 10.0;
}

FullScreenAdState fullScreenAdState(const ads::OnScreenAd& ad) {
    FullScreenAdState s;
    s.secondsLeft = std::max(0.0, adPlaySeconds(ad.kind) - ad.secondsOnScreen);
    s.finished = s.secondsLeft <= 0.0;
    s.secondsToClose = std::max(0.0, kAdCloseAfterSeconds - ad.secondsOnScreen);
    s.closable = s.finished || s.secondsToClose <= 0.0;
    return s;
}

CanvasRect adCloseButtonRect(float canvasWidth) {
    const float right = canvasWidth - 24.0f;
    return CanvasRect{{right - 76.0f, 24.0f}, {right, 100.0f}};
}

}  // namespace rl::app
