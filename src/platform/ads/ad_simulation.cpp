/*
 * Plays the part of an ad network, driven by the clock it is given. Loads wait in a queue until
 * update finds them due and answers them, so update has to be called regularly. Full-screen ads
 * sit on a stack, newest last, until watch, close or a secondary finish takes them off. The
 * secondary network is held by plain pointer and has to detach before it is destroyed.
 */
#include "platform/ads/ad_simulation.h"

#include "platform/ads/simulated_banner_view.h"
#include "platform/ads/simulated_secondary_network.h"
#include "platform/engine/base/log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rl::ads {
namespace {
// Frame times add up in steps of 1/fps: a load due at 0.5 s must not slip a frame on rounding.
constexpr double kDueTolerance = 1e-9;

void checkLatency(double seconds) {
    // NaN would pass the comparison with 0, and an infinite latency would never come due, hence
    // the finite test.
    if (!std::isfinite(seconds) || seconds < 0.0)
        throw std::invalid_argument("ad load latency must be a finite number of seconds >= 0, got " +
                                    std::to_string(seconds));
}
}  // namespace

AdSimulation::AdSimulation(EventQueue& events, Clock unscaledClock, AdSimulationSettings settings)
    : m_events(events), m_clock(std::move(unscaledClock)), m_settings(std::move(settings)) {
    // The checks read the members because the parameters have already been moved from.
    if (!m_clock) throw std::invalid_argument("ad simulation needs a clock");
    checkLatency(m_settings.latency);
}

AdSimulation::~AdSimulation() = default;

void AdSimulation::setFill(bool fill) { m_settings.fill = fill; }

void AdSimulation::setLatency(double seconds) {
    // Checked before storing, so a refused value leaves the old latency in force. Loads already
    // queued keep their due time.
    checkLatency(seconds);
    m_settings.latency = seconds;
}

void AdSimulation::setSecondaryReady(bool ready) {
    // Read before the setting changes, so that readinessChanged is told the earlier state.
    const bool wasReady = m_secondary && m_secondary->isReady();
    m_settings.secondaryReady = ready;
    if (m_secondary) m_secondary->readinessChanged(wasReady);
}

void AdSimulation::watch() { endNewest(true, "watch"); }

void AdSimulation::close() { endNewest(false, "close"); }

void AdSimulation::endNewest(bool watchedToEnd, std::string_view command) {
    if (m_screen.empty()) {
        Log::info("ads: " + std::string(command) + " with no ad on screen; nothing to do");
        return;
    }
    // Off the stack first: the ad's events must find it gone when they run.
    ScreenEntry entry = std::move(m_screen.back());
    m_screen.pop_back();
    // The local entry still shares ownership of the ad, which keeps it alive until this call
    // returns.
    entry.ad->leaveScreen(watchedToEnd);
}

void AdSimulation::failNext() { m_failNext = true; }

void AdSimulation::secondaryFinish(const std::string& placement, ShowResult result) {
    for (auto it = m_screen.rbegin(); it != m_screen.rend(); ++it) {
        if (it->kind == FullScreenAdKind::SecondaryVideo && it->unitId == placement) {
            // A reverse iterator's base is one element further on: in [A, B, C] with it at B,
            // it.base() is C and next(it).base() is B. The erase invalidates the iterators, so the
            // loop must stop here; only the newest match goes.
            m_screen.erase(std::next(it).base());
            break;
        }
    }
    if (!m_secondary) {
        Log::info("ads: secondary finish for \"" + placement + "\" with no secondary network; nothing to do");
        return;
    }
    // Delivered even if no entry on the stack matched the placement.
    m_secondary->deliverFinish(placement, result);
}

void AdSimulation::update() {
    if (m_pending.empty()) return;
    const double now = m_clock();
    std::vector<PendingLoad> due;
    // Due loads leave the queue before any is answered, so a target that schedules another load
    // while being answered does not disturb this pass; the new one waits for a later update, even
    // at zero latency.
    std::erase_if(m_pending, [&](PendingLoad& load) {
        if (load.due > now + kDueTolerance) return false;
        due.push_back(std::move(load));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
        // The sequence breaks ties, since std::sort does not keep equal elements in order. Due
        // time comes first: a load asked at 0 s with latency 2 is answered after one asked at 1 s
        // with latency 0.5.
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    // Fill is decided when the answer comes, as a server would.
    for (auto& load : due)
        if (auto target = load.target.lock()) target->completeLoad(m_settings.fill);
}

std::vector<VisibleBanner> AdSimulation::visibleBanners() const {
    std::vector<VisibleBanner> result;
    for (const auto& banner : m_banners)
        if (banner->visible())
            result.push_back({banner->unitId(), banner->size(), banner->position(), banner->isLoaded()});
    return result;
}

std::vector<OnScreenAd> AdSimulation::adsOnScreen() const {
    std::vector<OnScreenAd> result;
    if (m_screen.empty()) return result;
    // One clock reading serves the whole list, so the ages are consistent with each other.
    const double now = m_clock();
    for (const auto& entry : m_screen) result.push_back({entry.kind, entry.unitId, now - entry.shownAt});
    return result;
}

std::optional<OnScreenAd> AdSimulation::adOnScreen() const {
    if (m_screen.empty()) return std::nullopt;
    const auto& entry = m_screen.back();
    return OnScreenAd{entry.kind, entry.unitId, m_clock() - entry.shownAt};
}

void AdSimulation::scheduleLoad(std::weak_ptr<SimulatedLoadTarget> target) {
    // Only a weak reference is queued: a target destroyed before its load is due gets no answer.
    m_pending.push_back({m_clock() + m_settings.latency, m_nextSequence++, std::move(target)});
}

void AdSimulation::throwIfFailing(std::string_view operation) {
    if (!m_failNext) return;
    // Cleared before throwing, so one failNext fails one operation; calling it twice beforehand
    // still arms a single failure.
    m_failNext = false;
    throw std::runtime_error("simulated ad network failure in " + std::string(operation));
}

void AdSimulation::putOnScreen(FullScreenAdKind kind, std::string unitId,
                               std::shared_ptr<SimulatedFullScreenAd> ad) {
    m_screen.push_back({kind, std::move(unitId), m_clock(), std::move(ad)});
}

void AdSimulation::keepBanner(std::shared_ptr<SimulatedBannerView> banner) {
    m_banners.push_back(std::move(banner));
}

void AdSimulation::attachSecondary(SimulatedSecondaryNetwork& network) {
    // Attaching the same network again is harmless; a second one is refused until the first
    // detaches.
    if (m_secondary && m_secondary != &network)
        throw std::logic_error("an ad simulation serves one secondary network");
    m_secondary = &network;
}

void AdSimulation::detachSecondary(SimulatedSecondaryNetwork& network) {
    // A network that is not the attached one changes nothing here.
    if (m_secondary == &network) m_secondary = nullptr;
}

}  // namespace rl::ads
