#pragma once
// The primary ad network: banners, interstitials and one shared rewarded video.

#include "platform/ads/ad_position.h"
#include "platform/ads/ad_size.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial.h"
#include "platform/ads/reward_based_video.h"

#include <memory>
#include <string>

namespace rl::ads {

class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;

    // Starts the network with the application identifier. Loads may be requested before it.
    virtual void initialize(const std::string& appId) = 0;
    // initialize() calls this process; typically 1.
    virtual int initializations() const = 0;

    // A new banner view, visible and empty until it is loaded. The network keeps a view on
    // screen as long as it is visible, also after the caller drops its pointer.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    // A new interstitial, not yet loading.
    virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;
    // The network's one rewarded video; the same object on every call.
    virtual RewardBasedVideo& rewardBasedVideo() = 0;
};

}  // namespace rl::ads
