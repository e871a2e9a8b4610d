/*
 * Simulates a network that has one video placement and a list of listeners. initialize() and the
 * simulation's ready switch together decide isReady(); show() then either puts a SecondaryVideo on
 * screen or reports an error and a failed finish. The video outlives the show() call and posts its
 * own finish from leaveScreen(). Callbacks all go through postToList(), which holds the listener
 * list weakly, so events left over after the network is destroyed do nothing.
 */
#include "platform/ads/simulated_secondary_network.h"

#include "platform/ads/simulated_full_screen_ad.h"

namespace rl::ads {
namespace {

// Events reach the listeners registered when they run, not when they were posted.
void postToList(AdSimulation& simulation, std::weak_ptr<SecondaryListenerList> listeners,
                std::function<void(SecondaryAdListener&)> call) {
    simulation.post([listeners = std::move(listeners), call = std::move(call)] {
        if (auto list = listeners.lock()) list->forEach(call);
    });
}

// The placement's video while it is on screen.
class SecondaryVideo final : public SimulatedFullScreenAd {
public:
    SecondaryVideo(AdSimulation& simulation, std::weak_ptr<SecondaryListenerList> listeners,
                   std::string placement)
        : m_simulation(simulation), m_listeners(std::move(listeners)), m_placement(std::move(placement)) {}

    void leaveScreen(bool watchedToEnd) override {
        const ShowResult result = watchedToEnd ? ShowResult::Finished : ShowResult::Skipped;
        postToList(m_simulation, m_listeners,
                   [placement = m_placement, result](SecondaryAdListener& listener) {
                       listener.onDidFinish(placement, result);
                   });
    }

private:
    AdSimulation& m_simulation;
    // Weak, so a video still on screen does not keep the list of a destroyed network alive; its
    // finish then reaches nobody.
    std::weak_ptr<SecondaryListenerList> m_listeners;
    // Copied at show time, so the finish names the same placement as the start even if the
    // settings change meanwhile.
    std::string m_placement;
};

}  // namespace

SimulatedSecondaryNetwork::SimulatedSecondaryNetwork(AdSimulation& simulation) : m_simulation(simulation) {
    m_simulation.attachSecondary(*this);
}

// Uses the simulation one last time, so the simulation has to outlive the network.
SimulatedSecondaryNetwork::~SimulatedSecondaryNetwork() { m_simulation.detachSecondary(*this); }

void SimulatedSecondaryNetwork::initialize(const std::string& gameId, bool testMode) {
    // Taken before the count goes up: with the switch on, the first call goes from not ready to
    // ready and posts onReady, while a second finds it ready already and posts nothing.
    const bool wasReady = isReady();
    m_gameId = gameId;
    m_testMode = testMode;
    ++m_initializations;
    readinessChanged(wasReady);
}

bool SimulatedSecondaryNetwork::isReady() const {
    return isInitialized() && m_simulation.settings().secondaryReady;
}

void SimulatedSecondaryNetwork::show() {
    ++m_showCalls;
    m_simulation.throwIfFailing("secondary show");
    const std::string placement = m_simulation.settings().secondaryPlacement;
    if (!isReady()) {
        const std::string message = "Placement \"" + placement + "\" is not ready";
        postToListeners([message](SecondaryAdListener& listener) { listener.onDidError(message); });
        deliverFinish(placement, ShowResult::Failed);
        return;
    }
    ++m_shows;
    m_simulation.putOnScreen(FullScreenAdKind::SecondaryVideo, placement,
                             std::make_shared<SecondaryVideo>(m_simulation, m_listeners, placement));
    postToListeners([placement](SecondaryAdListener& listener) { listener.onDidStart(placement); });
}

void SimulatedSecondaryNetwork::addListener(SecondaryAdListener& listener) { m_listeners->add(listener); }

void SimulatedSecondaryNetwork::removeListener(SecondaryAdListener& listener) {
    m_listeners->remove(listener);
}

void SimulatedSecondaryNetwork::readinessChanged(bool wasReady) {
    // Only the step from not ready to ready is announced; staying ready or turning off posts
    // nothing.
    if (wasReady || !isReady()) return;
    const std::string placement = m_simulation.settings().secondaryPlacement;
    postToListeners([placement](SecondaryAdListener& listener) { listener.onReady(placement); });
}

void SimulatedSecondaryNetwork::deliverFinish(const std::string& placement, ShowResult result) {
    postToListeners(
        [placement, result](SecondaryAdListener& listener) { listener.onDidFinish(placement, result); });
}

void SimulatedSecondaryNetwork::postToListeners(std::function<void(SecondaryAdListener&)> call) {
    postToList(m_simulation, m_listeners, std::move(call));
}

}  // namespace rl::ads
