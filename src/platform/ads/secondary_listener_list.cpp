/*
 * Keeps listener addresses without duplicates and notifies from a copy, so a callback may add or
 * remove listeners without invalidating the loop.
 */
#include "platform/ads/secondary_listener_list.h"

#include <algorithm>

namespace rl::ads {

void SecondaryListenerList::add(SecondaryAdListener& listener) {
    if (!registered(&listener)) m_listeners.push_back(&listener);
}

void SecondaryListenerList::remove(SecondaryAdListener& listener) { std::erase(m_listeners, &listener); }

bool SecondaryListenerList::contains(const SecondaryAdListener& listener) const {
    return registered(&listener);
}

bool SecondaryListenerList::registered(const SecondaryAdListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void SecondaryListenerList::forEach(const std::function<void(SecondaryAdListener&)>& call) const {
    const auto snapshot = m_listeners;
    // If A and B are registered and A's callback removes B, the copy still holds B, but this check
    // skips it without dereferencing it.
    for (SecondaryAdListener* listener : snapshot)
        if (registered(listener)) call(*listener);
}

}  // namespace rl::ads
