#pragma once
// The secondary ad network: one default placement, shown by the network's own choice of ad, with
// its results reported to registered listeners.

#include "platform/ads/secondary_ad_listener.h"

#include <string>

namespace rl::ads {

class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;

    // Starts the network with the game identifier; testMode asks for test ads.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // Whether initialize() has been called.
    virtual bool isInitialized() const = 0;
    // initialize() calls this process; typically 1.
    virtual int initializations() const = 0;

    // Whether the default placement can be shown now.
    virtual bool isReady() const = 0;
    // Shows the default placement; its outcome comes to the listeners. May throw (a failing network).
    virtual void show() = 0;

    // Registers a listener; registering it again changes nothing. The listener is the key that
    // removes it: remove it before it is destroyed, and it hears nothing more, not even events
    // already on their way.
    virtual void addListener(SecondaryAdListener& listener) = 0;
    // Removes a listener; one that is not registered is ignored.
    virtual void removeListener(SecondaryAdListener& listener) = 0;
};

}  // namespace rl::ads
