/*
 * Carries an interstitial from load to close on top of the shared simulation. load() schedules a
 * completion, completeLoad() sets the loaded flag and posts the outcome, and show() spends the
 * flag to put the ad on screen. Handlers run from posted events that hold a weak pointer, so an ad
 * destroyed first gets no callback.
 */
#include "platform/ads/simulated_interstitial.h"

#include "platform/ads/empty_unit_note.h"
#include "platform/engine/base/log.h"

namespace rl::ads {

SimulatedInterstitial::SimulatedInterstitial(AdSimulation& simulation, std::string unitId)
    : m_simulation(simulation), m_unitId(std::move(unitId)) {}

void SimulatedInterstitial::load(const AdRequest&) {
    ++m_loads;
    m_loaded = false;
    noteEmptyUnit("interstitial", m_unitId);
    m_simulation.scheduleLoad(weak_from_this());
}

void SimulatedInterstitial::show() {
    // Counted before the throw and the loaded check, so showCalls() includes failed and ignored
    // calls.
    ++m_showCalls;
    m_simulation.throwIfFailing("interstitial show");
    if (!m_loaded) {
        Log::info("ads: interstitial " + m_unitId + " is not loaded; show ignored");
        return;
    }
    m_loaded = false;
    ++m_shows;
    m_simulation.putOnScreen(FullScreenAdKind::Interstitial, m_unitId, shared_from_this());
}

void SimulatedInterstitial::completeLoad(bool filled) {
    std::weak_ptr<SimulatedInterstitial> weak = weak_from_this();
    if (filled && !m_unitId.empty()) {
        m_loaded = true;
        m_simulation.post([weak] {
            if (auto self = weak.lock()) self->m_onLoaded.invoke();
        });
        return;
    }
    m_loaded = false;
    // An empty unit id fails even a filled load, with its own message.
    std::string message(m_unitId.empty() ? kInvalidUnitMessage : m_simulation.settings().noFillMessage);
    m_simulation.post([weak, message = std::move(message)] {
        if (auto self = weak.lock()) self->m_onFailedToLoad.invoke(message);
    });
}

// Watched or closed early, an interstitial only reports that it closed.
void SimulatedInterstitial::leaveScreen(bool) {
    m_simulation.post([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->m_onClosed.invoke();
    });
}

}  // namespace rl::ads
