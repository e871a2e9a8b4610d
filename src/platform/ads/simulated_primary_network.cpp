/*
 * Makes the ads of one network over a single shared simulation: the rewarded video once, with the
 * network itself, banners and interstitials anew on each call.
 */
#include "platform/ads/simulated_primary_network.h"

#include "platform/ads/simulated_banner_view.h"
#include "platform/ads/simulated_interstitial.h"

namespace rl::ads {

SimulatedPrimaryNetwork::SimulatedPrimaryNetwork(AdSimulation& simulation)
    : m_simulation(simulation), m_video(std::make_shared<SimulatedRewardBasedVideo>(simulation)) {}

void SimulatedPrimaryNetwork::initialize(const std::string& appId) {
    m_appId = appId;
    ++m_initializations;
}

std::shared_ptr<BannerView> SimulatedPrimaryNetwork::createBanner(const std::string& unitId, AdSize size,
                                                                  AdPosition position) {
    auto banner = std::make_shared<SimulatedBannerView>(m_simulation, unitId, size, position);
    m_simulation.keepBanner(banner);
    return banner;
}

std::shared_ptr<Interstitial> SimulatedPrimaryNetwork::createInterstitial(const std::string& unitId) {
    // Unlike a banner, it is not handed to the simulation here, so at first the returned pointer
    // is its only owner.
    return std::make_shared<SimulatedInterstitial>(m_simulation, unitId);
}

}  // namespace rl::ads
