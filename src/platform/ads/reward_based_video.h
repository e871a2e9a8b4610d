#pragma once
// The primary network's rewarded video: one shared object per network, loaded with an ad unit
// identifier each time. Events come later, on the main thread, from the frame's event step.

#include "platform/ads/ad_request.h"
#include "platform/ads/connection.h"
#include "platform/ads/handler_list.h"
#include "platform/ads/reward.h"

#include <functional>
#include <string>

namespace rl::ads {

class RewardBasedVideo {
public:
    virtual ~RewardBasedVideo() = default;

    // Asks for a video of that ad unit. Until a load completes after this call, isLoaded() is false.
    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    // True between a completed load and the next show or load.
    virtual bool isLoaded() const = 0;
    // Puts the loaded video on screen; ignored (as real SDKs do) when nothing is loaded.
    // May throw (a failing network).
    virtual void show() = 0;

    // Load requests made.
    virtual int loads() const = 0;
    // Shows that put a video on screen.
    virtual int shows() const = 0;
    // Every show() call, also those ignored or failed.
    virtual int showCalls() const = 0;
    // The ad unit of the last load; empty before the first.
    virtual const std::string& unitId() const = 0;

    // A load completed with a video.
    [[nodiscard]] Connection onLoaded(std::function<void()> handler) {
        return m_onLoaded.add(std::move(handler));
    }
    // A load completed without a video; the text says why (e.g. "No fill").
    [[nodiscard]] Connection onFailedToLoad(std::function<void(const std::string&)> handler) {
        return m_onFailedToLoad.add(std::move(handler));
    }
    // The video took the screen.
    [[nodiscard]] Connection onOpened(std::function<void()> handler) {
        return m_onOpened.add(std::move(handler));
    }
    // The video began to play.
    [[nodiscard]] Connection onStarted(std::function<void()> handler) {
        return m_onStarted.add(std::move(handler));
    }
    // The viewer earned the reward (comes before closed).
    [[nodiscard]] Connection onRewarded(std::function<void(const Reward&)> handler) {
        return m_onRewarded.add(std::move(handler));
    }
    // The video left the screen, watched or closed early.
    [[nodiscard]] Connection onClosed(std::function<void()> handler) {
        return m_onClosed.add(std::move(handler));
    }

protected:
    HandlerList<> m_onLoaded;
    HandlerList<const std::string&> m_onFailedToLoad;
    HandlerList<> m_onOpened;
    HandlerList<> m_onStarted;
    HandlerList<const Reward&> m_onRewarded;
    HandlerList<> m_onClosed;
};

}  // namespace rl::ads
