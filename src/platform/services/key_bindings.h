#pragma once
// The driving actions a player can bind to keys and gamepad buttons, their settings keys (a
// comma-separated list of names: the window's key names such as "Up" or "Left Shift", and the
// gamepad's button names such as "a", "dpup" or "righttrigger"), and the capture of the next key
// or button the player presses to rebind one.

#include <string>
#include <string_view>
#include <vector>

namespace rl::services {

class Settings;

struct BindingAction {
    std::string_view name;         // "gas", "brake", "left", "right", "handbrake", "boost"
    std::string_view caption;      // as the settings screen shows it
    std::string_view keyboardKey;  // its settings key for the keyboard, "keyGas" ...
    std::string_view padKey;       // and for the gamepad, "padGas" ...
};

// In the order the settings screen lists them.
const std::vector<BindingAction>& bindingActions();

// The names in a binding's text: split at commas, spaces around each name dropped, empties
// skipped.
std::vector<std::string> bindingNames(std::string_view text);

// A binding name as a player reads it: the gamepad's short names ("RT", "D-pad up"), "L-Shift" for
// "Left Shift"; other key names as they are.
std::string bindingDisplayName(const std::string& name);
// A binding's text as a button shows it: "Up / W", "(none)" when nothing is bound.
std::string bindingCaption(std::string_view text);
// The same in a sentence: "Up arrow or W", "Left arrow, A or Keypad 4"; empty when nothing is bound.
std::string bindingProse(std::string_view text);

// What the settings screen is waiting for: the next key (or gamepad button) goes to one binding.
// The window asks it before it treats a press as driving.
class BindingCapture {
public:
    // Waits for a press for this settings key (a keyboardKey or a padKey of bindingActions()).
    void listen(std::string settingsKey) { m_listening = std::move(settingsKey); }
    void cancel() { m_listening.clear(); }
    const std::string& listening() const { return m_listening; }
    bool wantsKey() const;  // waiting for a keyboard key
    bool wantsPad() const;  // waiting for a gamepad button
    // Binds `name` alone to the binding being waited for, saves the settings and stops waiting.
    void capture(Settings& settings, const std::string& name);
    // Every binding back to its default, saved.
    void resetAll(Settings& settings);
    // Grows whenever a binding changes: the window reads them again.
    int revision() const { return m_revision; }

private:
    std::string m_listening;
    int m_revision = 0;
};

}  // namespace rl::services
