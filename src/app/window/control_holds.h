#pragma once
// Who holds which on-screen button down: a mouse, fingers, the keyboard, a gamepad. A button reads
// `pressed` while anyone holds it. `pressed` is written only when that changes, so whatever else
// presses buttons between (the autopilot) is left alone.

#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"

#include <cstdint>
#include <vector>

namespace rl::app {

using InputSource = std::uint64_t;
inline constexpr InputSource kMouseSource = 1;
inline constexpr InputSource kKeyboardSource = 2;
inline constexpr InputSource kGamepadSource = 3;
// A finger's source: its touch id, kept apart from the others.
inline constexpr InputSource fingerSource(std::int64_t fingerId) {
    return (InputSource{1} << 62) | (static_cast<InputSource>(fingerId) & ((InputSource{1} << 62) - 1));
}

class ControlHolds {
public:
    // What `source` holds now; what it held before and does not name now is let go.
    void setHeld(InputSource source, const std::vector<Button*>& buttons);
    void hold(InputSource source, Button& button);
    void release(InputSource source);
    // Lets go of everything (an ad covered the screen, the scene changed).
    void releaseAll();
    bool isHeld(const Button& button) const;
    std::size_t holdCount() const { return m_holds.size(); }

private:
    struct Hold {
        Handle<Button> button;
        InputSource source;
    };
    void letGo(const Handle<Button>& button);

    std::vector<Hold> m_holds;
};

}  // namespace rl::app
