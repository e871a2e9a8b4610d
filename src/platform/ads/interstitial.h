#pragma once
// A full-screen ad of the primary network. Shown, it covers the game until the viewer closes it.
// Events come later, on the main thread, from the frame's event step.

#include "platform/ads/ad_request.h"
#include "platform/ads/connection.h"
#include "platform/ads/handler_list.h"

#include <functional>
#include <string>

namespace rl::ads {

class Interstitial {
public:
    virtual ~Interstitial() = default;

    // Asks for an ad. Until a load completes after this call, isLoaded() reads false.
    virtual void load(const AdRequest& request) = 0;
    // True between a completed load and the next show or load.
    virtual bool isLoaded() const = 0;
    // Puts the loaded ad on screen; ignored (as real SDKs do) when nothing is loaded.
    // May throw (a failing network).
    virtual void show() = 0;

    // Load requests made on this interstitial.
    virtual int loads() const = 0;
    // Shows that put an ad on screen.
    virtual int shows() const = 0;
    // Every show() call, also those ignored or failed.
    virtual int showCalls() const = 0;
    // The ad unit identifier it was created with.
    virtual const std::string& unitId() const = 0;

    // A load completed with an ad.
    [[nodiscard]] Connection onLoaded(std::function<void()> handler) {
        return m_onLoaded.add(std::move(handler));
    }
    // A load completed without an ad; the text says why (e.g. "No fill").
    [[nodiscard]] Connection onFailedToLoad(std::function<void(const std::string&)> handler) {
        return m_onFailedToLoad.add(std::move(handler));
    }
    // The ad left the screen, watched or closed early.
    [[nodiscard]] Connection onClosed(std::function<void()> handler) {
        return m_onClosed.add(std::move(handler));
    }

protected:
    HandlerList<> m_onLoaded;
    HandlerList<const std::string&> m_onFailedToLoad;
    HandlerList<> m_onClosed;
};

}  // namespace rl::ads
