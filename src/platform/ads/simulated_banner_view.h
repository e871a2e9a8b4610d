/*
 * Keeps a banner's visibility and its loaded state independently: show() and hide() change the
 * first, a filled load the second. load() counts the request and gives the simulation a weak
 * pointer to the view; the outcome comes back through completeLoad().
 */
#pragma once
// A banner view of the simulated primary network. Made by SimulatedPrimaryNetwork::createBanner.

#include "platform/ads/ad_simulation.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/simulated_load_target.h"

#include <memory>
#include <string>

namespace rl::ads {

// A shared_ptr must own the view before load(), or weak_from_this() yields an empty pointer.
class SimulatedBannerView final : public BannerView,
                                  public SimulatedLoadTarget,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
public:
    SimulatedBannerView(AdSimulation& simulation, std::string unitId, AdSize size, AdPosition position);

    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    bool visible() const override { return m_visible; }
    bool isLoaded() const override { return m_loaded; }
    int loads() const override { return m_loads; }
    const std::string& unitId() const override { return m_unitId; }
    AdSize size() const override { return m_size; }
    AdPosition position() const override { return m_position; }

    void completeLoad(bool filled) override;

private:
    AdSimulation& m_simulation;
    std::string m_unitId;
    AdSize m_size;
    AdPosition m_position;
    bool m_visible = true;
    // Stays true once set, even while a new load is pending.
    bool m_loaded = false;
    int m_loads = 0;
};

}  // namespace rl::ads
