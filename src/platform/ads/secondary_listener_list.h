#pragma once
// The listeners of a secondary network, in the order they registered.

#include "platform/ads/secondary_ad_listener.h"

#include <functional>
#include <vector>

namespace rl::ads {

class SecondaryListenerList {
public:
    // Registers a listener once; a repeat changes nothing.
    void add(SecondaryAdListener& listener);
    // Removes a listener; one not registered is ignored.
    void remove(SecondaryAdListener& listener);
    bool contains(const SecondaryAdListener& listener) const;
    std::size_t size() const { return m_listeners.size(); }

    // Calls each listener registered now. One removed by an earlier call is skipped (it may be
    // gone); one added during the calls waits for the next event.
    void forEach(const std::function<void(SecondaryAdListener&)>& call) const;

private:
    // By address only: a removed listener may already be destroyed.
    bool registered(const SecondaryAdListener* listener) const;

    std::vector<SecondaryAdListener*> m_listeners;
};

}  // namespace rl::ads
