#pragma once
// The primary ad network on desktop: every ad comes from the shared AdSimulation.

#include "platform/ads/ad_simulation.h"
#include "platform/ads/primary_ad_network.h"
#include "platform/ads/simulated_reward_based_video.h"

#include <memory>
#include <string>

namespace rl::ads {

class SimulatedPrimaryNetwork final : public PrimaryAdNetwork {
public:
    explicit SimulatedPrimaryNetwork(AdSimulation& simulation);

    void initialize(const std::string& appId) override;
    int initializations() const override { return m_initializations; }
    // The identifier of the last initialize(); empty before it.
    const std::string& appId() const { return m_appId; }

    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
    RewardBasedVideo& rewardBasedVideo() override { return *m_video; }

private:
    AdSimulation& m_simulation;
    std::shared_ptr<SimulatedRewardBasedVideo> m_video;
    std::string m_appId;
    int m_initializations = 0;
};

}  // namespace rl::ads
