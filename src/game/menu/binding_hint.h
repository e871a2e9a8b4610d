#pragma once
// A help text that names the player's own keys and gamepad buttons: the label on its object reads
// `keyboardText` with each "{action}" (gas, brake, left, right, handbrake, boost) replaced by the
// keys bound to it, then, while a gamepad is plugged in, `separator` and `gamepadText` with the
// buttons bound. It follows a rebinding and a gamepad plugged in or out while it is shown.

#include "platform/engine/behaviour.h"

#include <functional>
#include <string>
#include <string_view>

class BindingHint : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    std::string keyboardText;  // "Keyboard: {gas}."
    std::string gamepadText;   // "Gamepad: {gas}."; left out without a gamepad
    std::string separator = "   ";

    // The text for these bindings (the settings file's values by settings key) and gamepad state.
    static std::string compose(const std::string& keyboardText, const std::string& gamepadText,
                               const std::string& separator, bool gamepad,
                               const std::function<std::string(std::string_view)>& binding);

    // A binding's default text (its settings key's default): what a fresh install shows.
    static std::string defaultBinding(std::string_view settingsKey);

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void refresh();

    bool m_shownGamepad = false;
    int m_shownRevision = -1;
};
