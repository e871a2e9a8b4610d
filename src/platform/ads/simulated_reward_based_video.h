#pragma once
// The rewarded video of the simulated primary network, owned by SimulatedPrimaryNetwork.
// A show reports opened, then started; watched to the end it reports rewarded, then closed;
// closed early only closed. Each load completes on its own after the latency; the last one to
// complete decides isLoaded(). A failed load sends onFailedToLoad with the reason ("No fill").

#include "platform/ads/ad_simulation.h"
#include "platform/ads/reward_based_video.h"
#include "platform/ads/simulated_full_screen_ad.h"
#include "platform/ads/simulated_load_target.h"

#include <memory>
#include <string>

namespace rl::ads {

class SimulatedRewardBasedVideo final : public RewardBasedVideo,
                                        public SimulatedLoadTarget,
                                        public SimulatedFullScreenAd,
                                        public std::enable_shared_from_this<SimulatedRewardBasedVideo> {
public:
    explicit SimulatedRewardBasedVideo(AdSimulation& simulation);

    void load(const AdRequest& request, const std::string& unitId) override;
    bool isLoaded() const override { return m_loaded; }
    void show() override;
    int loads() const override { return m_loads; }
    int shows() const override { return m_shows; }
    int showCalls() const override { return m_showCalls; }
    const std::string& unitId() const override { return m_unitId; }

    void completeLoad(bool filled) override;
    void leaveScreen(bool watchedToEnd) override;

private:
    // Posts one event that invokes a handler list of this video, if the video still exists then.
    template <typename Invoke>
    void postEvent(Invoke invoke);

    AdSimulation& m_simulation;
    std::string m_unitId;
    bool m_loaded = false;
    int m_loads = 0;
    int m_shows = 0;
    int m_showCalls = 0;
};

}  // namespace rl::ads
