#pragma once
// A help text that names the player's own keys and gamepad buttons: the label on its object reads
// `keyboardText` with each "{action}" (gas, brake, left, right, handbrake, boost) replaced by the
// keys bound to it (on a touch-first device without a keyboard, `touchText` instead), then, while
// a gamepad is plugged in, `separator` and `gamepadText` with the buttons bound. It follows a
// rebinding, a gamepad plugged in or out and a first key pressed while it is shown.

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
    std::string touchText;     // "Gas pedal"; shown in place of the keys where there is no keyboard
    std::string separator = "   ";

    // Which devices the text is for.
    struct Devices {
        bool keyboard = true;
        bool gamepad = false;
        bool operator==(const Devices&) const = default;
    };
    // The text for these bindings (the settings file's values by settings key) and devices.
    std::string compose(Devices devices, const std::function<std::string(std::string_view)>& binding) const;

    // A binding's default text (its settings key's default): what a fresh install shows.
    static std::string defaultBinding(std::string_view settingsKey);

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void refresh();

    Devices shownFor() const;

    Devices m_shown;
    int m_shownRevision = -1;
};
