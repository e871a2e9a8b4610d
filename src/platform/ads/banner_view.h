#pragma once
// A banner of the primary network: a strip or box anchored on the screen over the game. Like the
// real SDKs, a new view is visible at once (empty until its ad arrives); hide it to keep it away.

#include "platform/ads/ad_position.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ad_size.h"

#include <string>

namespace rl::ads {

class BannerView {
public:
    virtual ~BannerView() = default;

    // Asks for an ad; it arrives later. The view keeps showing what it has meanwhile.
    virtual void load(const AdRequest& request) = 0;
    // Makes the view visible; repeating it changes nothing. May throw (a failing network).
    virtual void show() = 0;
    // Makes the view invisible; repeating it changes nothing.
    virtual void hide() = 0;

    // Whether the view is on screen now.
    virtual bool visible() const = 0;
    // Whether an ad has arrived for it (it has something to display).
    virtual bool isLoaded() const = 0;
    // Load requests made on this view.
    virtual int loads() const = 0;

    // The ad unit identifier it was created with.
    virtual const std::string& unitId() const = 0;
    // Size in dp, e.g. 320 x 50.
    virtual AdSize size() const = 0;
    // Anchor on the screen, e.g. TopRight.
    virtual AdPosition position() const = 0;
};

}  // namespace rl::ads
