/*
 * Plays one reusable rewarded video through the simulation: load() stores the unit and schedules a
 * completion, completeLoad() settles the loaded flag, show() spends it and leaveScreen() reports
 * the end. Each outcome reaches the handlers through postEvent(). The object must be owned by a
 * shared_ptr, since show() calls shared_from_this().
 */
#include "platform/ads/simulated_reward_based_video.h"

#include "platform/ads/empty_unit_note.h"
#include "platform/engine/base/log.h"

namespace rl::ads {

SimulatedRewardBasedVideo::SimulatedRewardBasedVideo(AdSimulation& simulation) : m_simulation(simulation) {}

template <typename Invoke>
void SimulatedRewardBasedVideo::postEvent(Invoke invoke) {
    // A weak pointer keeps a queued event from prolonging the video's life; once the video is gone
    // the event does nothing.
    m_simulation.post([weak = weak_from_this(), invoke = std::move(invoke)] {
        if (auto self = weak.lock()) invoke(*self);
    });
}

void SimulatedRewardBasedVideo::load(const AdRequest&, const std::string& unitId) {
    ++m_loads;
    // A load still pending for an earlier unit will complete against this new identifier, as
    // completeLoad() reads the member.
    m_unitId = unitId;
    m_loaded = false;
    noteEmptyUnit("rewarded video", m_unitId);
    m_simulation.scheduleLoad(weak_from_this());
}

void SimulatedRewardBasedVideo::show() {
    ++m_showCalls;
    m_simulation.throwIfFailing("rewarded video show");
    if (!m_loaded) {
        Log::info("ads: rewarded video " + m_unitId + " is not loaded; show ignored");
        return;
    }
    m_loaded = false;
    ++m_shows;
    m_simulation.putOnScreen(FullScreenAdKind::RewardedVideo, m_unitId, shared_from_this());
    postEvent([](SimulatedRewardBasedVideo& self) { self.m_onOpened.invoke(); });
    postEvent([](SimulatedRewardBasedVideo& self) { self.m_onStarted.invoke(); });
}

void SimulatedRewardBasedVideo::completeLoad(bool filled) {
    if (filled && !m_unitId.empty()) {
        m_loaded = true;
        postEvent([](SimulatedRewardBasedVideo& self) { self.m_onLoaded.invoke(); });
        return;
    }
    m_loaded = false;
    std::string message(m_unitId.empty() ? kInvalidUnitMessage : m_simulation.settings().noFillMessage);
    postEvent([message = std::move(message)](SimulatedRewardBasedVideo& self) {
        self.m_onFailedToLoad.invoke(message);
    });
}

void SimulatedRewardBasedVideo::leaveScreen(bool watchedToEnd) {
    if (watchedToEnd) {
        // The reward is copied as the ad closes, so a settings change before the event runs does
        // not alter it.
        postEvent([reward = m_simulation.settings().reward](SimulatedRewardBasedVideo& self) {
            self.m_onRewarded.invoke(reward);
        });
    }
    postEvent([](SimulatedRewardBasedVideo& self) { self.m_onClosed.invoke(); });
}

}  // namespace rl::ads
