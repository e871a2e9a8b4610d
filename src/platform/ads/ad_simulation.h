#pragma once
// The desktop stand-in for the ad networks' servers and screens, shared by the simulated primary
// and secondary networks. It fills loads after a latency, keeps the stack of full-screen ads on
// screen, and plays or closes them on command. Every event goes through the event queue, so it
// reaches the game in the event step of a later frame, never inside the call that caused it.
//
// The simulation must outlive the networks and every ad object they made.

#include "platform/ads/ad_simulation_settings.h"
#include "platform/ads/ads_on_screen.h"
#include "platform/ads/show_result.h"
#include "platform/ads/simulated_full_screen_ad.h"
#include "platform/ads/simulated_load_target.h"
#include "platform/engine/base/event_queue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl::ads {

class SimulatedBannerView;
class SimulatedSecondaryNetwork;

class AdSimulation {
public:
    // Unscaled seconds since some fixed start; read once per call that needs the time.
    using Clock = std::function<double()>;

    // Throws std::invalid_argument for an empty clock or a negative or non-finite latency.
    AdSimulation(EventQueue& events, Clock unscaledClock, AdSimulationSettings settings = {});
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;
    ~AdSimulation();

    // -- Control (the scenario runner; the scene explorer reads) --

    // Whether loads completing from now on bring an ad.
    void setFill(bool fill);
    // Latency of loads requested from now on, unscaled seconds (default 0.5). Throws
    // std::invalid_argument if negative or not finite.
    void setLatency(double seconds);
    // The secondary network's default placement ready or not; turning ready tells its listeners.
    void setSecondaryReady(bool ready);
    // The settings now: fill on, latency 0.5 s and the secondary placement not ready at first.
    const AdSimulationSettings& settings() const { return m_settings; }

    // The newest ad on screen plays to its end: a rewarded video reports rewarded, then closed;
    // an interstitial closed; a secondary video finished. Nothing on screen: a log note.
    void watch();
    // The newest ad on screen is closed early: no reward; a secondary video reports skipped.
    // Nothing on screen: a log note.
    void close();
    // The next show() of any ad kind throws std::runtime_error, once. Repeating it before that
    // show changes nothing.
    void failNext();
    // Whether a failNext() waits for its show.
    bool failNextPending() const { return m_failNext; }
    // The secondary network delivers its finish callback. A secondary video of that placement on
    // screen leaves the screen with it.
    void secondaryFinish(const std::string& placement, ShowResult result);

    // -- The frame loop, once per frame --

    // Completes the loads whose latency has passed, in the order they fall due.
    void update();

    // -- Drawing --

    // Visible banner views, in the order they were created.
    std::vector<VisibleBanner> visibleBanners() const;
    // Full-screen ads on screen, oldest first; the last one covers the others.
    std::vector<OnScreenAd> adsOnScreen() const;
    // The newest full-screen ad, the one watch() and close() act on.
    std::optional<OnScreenAd> adOnScreen() const;
    // Loads requested and not yet completed.
    std::size_t pendingLoads() const { return m_pending.size(); }

    // -- For the simulated networks --

    // Unscaled seconds now, from the injected clock.
    double now() const { return m_clock(); }
    // Queues an event for the next event step.
    void post(EventQueue::Event event) { m_events.post(std::move(event)); }
    // Schedules a load to complete after the current latency.
    void scheduleLoad(std::weak_ptr<SimulatedLoadTarget> target);
    // Throws std::runtime_error naming the operation if failNext() is pending, and clears it.
    void throwIfFailing(std::string_view operation);
    // Puts a full-screen ad on top of the stack.
    void putOnScreen(FullScreenAdKind kind, std::string unitId, std::shared_ptr<SimulatedFullScreenAd> ad);
    // Keeps a banner view alive and listed for drawing for the rest of the simulation.
    void keepBanner(std::shared_ptr<SimulatedBannerView> banner);
    // The one secondary network of this simulation registers and leaves. Throws
    // std::logic_error for a second one.
    void attachSecondary(SimulatedSecondaryNetwork& network);
    void detachSecondary(SimulatedSecondaryNetwork& network);

private:
    struct PendingLoad {
        double due = 0.0;
        std::uint64_t sequence = 0;
        std::weak_ptr<SimulatedLoadTarget> target;
    };
    struct ScreenEntry {
        FullScreenAdKind kind = FullScreenAdKind::Interstitial;
        std::string unitId;
        double shownAt = 0.0;
        std::shared_ptr<SimulatedFullScreenAd> ad;
    };

    void endNewest(bool watchedToEnd, std::string_view command);

    EventQueue& m_events;
    Clock m_clock;
    AdSimulationSettings m_settings;
    bool m_failNext = false;
    std::uint64_t m_nextSequence = 0;
    std::vector<PendingLoad> m_pending;
    std::vector<ScreenEntry> m_screen;
    std::vector<std::shared_ptr<SimulatedBannerView>> m_banners;
    SimulatedSecondaryNetwork* m_secondary = nullptr;
};

}  // namespace rl::ads
