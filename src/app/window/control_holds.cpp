/*
 * Keeps a list of button and source pairs and derives the `pressed` flags from it. setHeld swaps
 * one source's pairs for a new list, dropping the stale ones before it adds the rest through hold.
 * letGo clears a flag only when no remaining pair names that button.
 */
#include "app/window/control_holds.h"

#include <algorithm>

namespace rl::app {

void ControlHolds::hold(InputSource source, Button& button) {
    for (const Hold& h : m_holds)
        if (h.source == source && h.button.get() == &button) return;
    // Asked before the push, because afterwards isHeld would be true and `pressed` would not be
    // set.
    const bool first = !isHeld(button);
    m_holds.push_back(Hold{Handle<Button>(&button), source});
    if (first) button.pressed = true;
}

void ControlHolds::letGo(const Handle<Button>& button) {
    Button* b = button.get();
    if (!b) return;
    for (const Hold& h : m_holds)
        if (h.button.get() == b) return;  // someone else still holds it
    b->pressed = false;
}

void ControlHolds::setHeld(InputSource source, const std::vector<Button*>& buttons) {
    std::vector<Handle<Button>> dropped;
    for (auto it = m_holds.begin(); it != m_holds.end();) {
        Button* b = it->button.get();
        const bool keep =
            b && it->source == source && std::find(buttons.begin(), buttons.end(), b) != buttons.end();
        if (it->source == source && !keep) {
            dropped.push_back(it->button);
            it = m_holds.erase(it);
        } else {
            ++it;
        }
    }
    // Waits until the loop has erased the pairs, since letGo searches m_holds and would otherwise
    // take a dropped pair for a remaining holder.
    for (const auto& h : dropped) letGo(h);
    for (Button* b : buttons)
        if (b) hold(source, *b);
}

void ControlHolds::release(InputSource source) { setHeld(source, {}); }

void ControlHolds::releaseAll() {
    std::vector<Hold> holds;
    holds.swap(m_holds);
    for (const Hold& h : holds)
        if (Button* b = h.button.get()) b->pressed = false;
}

bool ControlHolds::isHeld(const Button& button) const {
    return std::any_of(m_holds.begin(), m_holds.end(),
                       [&](const Hold& h) { return h.button.get() == &button; });
}

}  // namespace rl::app
