#pragma once
// An interstitial of the simulated primary network. Made by SimulatedPrimaryNetwork::createInterstitial.
// Each load completes on its own after the latency; the last one to complete decides isLoaded().
// A failed load sends onFailedToLoad with the reason.

#include "platform/ads/ad_simulation.h"
#include "platform/ads/interstitial.h"
#include "platform/ads/simulated_full_screen_ad.h"
#include "platform/ads/simulated_load_target.h"

#include <memory>
#include <string>

namespace rl::ads {

class SimulatedInterstitial final : public Interstitial,
                                    public SimulatedLoadTarget,
                                    public SimulatedFullScreenAd,
                                    public std::enable_shared_from_this<SimulatedInterstitial> {
public:
    SimulatedInterstitial(AdSimulation& simulation, std::string unitId);

    void load(const AdRequest& request) override;
    bool isLoaded() const override { return m_loaded; }
    void show() override;
    int loads() const override { return m_loads; }
    int shows() const override { return m_shows; }
    int showCalls() const override { return m_showCalls; }
    const std::string& unitId() const override { return m_unitId; }

    void completeLoad(bool filled) override;
    void leaveScreen(bool watchedToEnd) override;

private:
    AdSimulation& m_simulation;
    std::string m_unitId;
    bool m_loaded = false;
    int m_loads = 0;
    int m_shows = 0;
    int m_showCalls = 0;
};

}  // namespace rl::ads
