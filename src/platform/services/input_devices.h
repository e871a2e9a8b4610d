#pragma once
// What the player can drive with besides the screen: whether a gamepad is plugged in. The window
// keeps it up to date; the help pages read it to name the gamepad's buttons only when there is one.

namespace rl::services {

class InputDevices {
public:
    bool gamepadConnected() const { return m_gamepad; }
    void setGamepadConnected(bool connected) { m_gamepad = connected; }

private:
    bool m_gamepad = false;
};

}  // namespace rl::services
