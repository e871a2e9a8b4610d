#pragma once
// What the player can drive with besides the screen: whether a gamepad is plugged in, and whether
// a keyboard is likely at hand. The window keeps both up to date; the help pages read them to name
// the gamepad's buttons only when there is one, and the keys only where there is a keyboard.

namespace rl::services {

class InputDevices {
public:
    bool gamepadConnected() const { return m_gamepad; }
    void setGamepadConnected(bool connected) { m_gamepad = connected; }
    // False on a touch-first device (a phone or tablet in the browser) until a key is pressed.
    bool keyboardPresent() const { return m_keyboard; }
    void setKeyboardPresent(bool present) { m_keyboard = present; }

private:
    bool m_gamepad = false;
    bool m_keyboard = true;
};

}  // namespace rl::services
