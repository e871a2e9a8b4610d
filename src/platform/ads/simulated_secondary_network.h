#pragma once
// The secondary ad network on desktop. Its default placement is ready when the network is
// initialised and the simulation's ready switch is on; turning ready tells the listeners.
// A show of a ready placement puts a video on screen and reports started; watched it finishes,
// closed early it is skipped. A show of a placement that is not ready reports an error and a
// failed finish, as the real network does. Readiness is the switch alone: a show leaves it on.

#include "platform/ads/ad_simulation.h"
#include "platform/ads/secondary_ad_network.h"
#include "platform/ads/secondary_listener_list.h"
#include "platform/ads/show_result.h"

#include <functional>
#include <memory>
#include <string>

namespace rl::ads {

class SimulatedSecondaryNetwork final : public SecondaryAdNetwork {
public:
    // Registers with the simulation, which serves one secondary network (std::logic_error else).
    explicit SimulatedSecondaryNetwork(AdSimulation& simulation);
    SimulatedSecondaryNetwork(const SimulatedSecondaryNetwork&) = delete;
    SimulatedSecondaryNetwork& operator=(const SimulatedSecondaryNetwork&) = delete;
    ~SimulatedSecondaryNetwork() override;

    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return m_initializations > 0; }
    int initializations() const override { return m_initializations; }
    // The game identifier and test mode of the last initialize().
    const std::string& gameId() const { return m_gameId; }
    bool testMode() const { return m_testMode; }

    bool isReady() const override;
    void show() override;
    // Shows that put a video on screen.
    int shows() const { return m_shows; }
    // Every show() call, also those not ready or failed.
    int showCalls() const { return m_showCalls; }

    void addListener(SecondaryAdListener& listener) override;
    void removeListener(SecondaryAdListener& listener) override;
    // Listeners registered now.
    std::size_t listenerCount() const { return m_listeners->size(); }

    // -- For the simulation --

    // Tells the listeners if the placement has just become ready.
    void readinessChanged(bool wasReady);
    // Posts the finish callback to the listeners.
    void deliverFinish(const std::string& placement, ShowResult result);

private:
    void postToListeners(std::function<void(SecondaryAdListener&)> call);

    AdSimulation& m_simulation;
    std::shared_ptr<SecondaryListenerList> m_listeners = std::make_shared<SecondaryListenerList>();
    std::string m_gameId;
    bool m_testMode = false;
    int m_initializations = 0;
    int m_shows = 0;
    int m_showCalls = 0;
};

}  // namespace rl::ads
