/*
 * Keeps a label's help text in step with the connected devices and the current bindings. Refresh
 * notes the devices and the binding revision, then has compose build the text from the templates,
 * with fillIn replacing the marks. Update compares these two notes with the present state each
 * frame and rebuilds the text only on a difference.
 */
#include "game/menu/binding_hint.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/text_label.h"
#include "platform/services/input_devices.h"
#include "platform/services/key_bindings.h"
#include "platform/services/setting_defs.h"
#include "platform/services/settings.h"

#include <variant>

namespace {

// Each "{name}" of an action replaced by the prose of its binding (keyboard or gamepad).
std::string fillIn(std::string text, bool gamepad,
                   const std::function<std::string(std::string_view)>& binding) {
    for (const rl::services::BindingAction& a : rl::services::bindingActions()) {
        const std::string mark = "{" + std::string(a.name) + "}";
        const std::string names = rl::services::bindingProse(binding(gamepad ? a.padKey : a.keyboardKey));
        const std::string shown = names.empty() ? "(none)" : names;
        // The search resumes behind the inserted text, so a binding that itself contains the mark
        // cannot loop. With "Gas {gas}" and "W", the mark at 4 is replaced and the search goes on
        // at 5.
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + shown.size()))
            text.replace(at, mark.size(), shown);
    }
    return text;
}

}  // namespace

const rl::ClassInfo& BindingHint::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<BindingHint>("BindingHint", &rl::Behaviour::classInfo())
            .field("keyboardText", &BindingHint::keyboardText)
            .field("gamepadText", &BindingHint::gamepadText)
            .field("touchText", &BindingHint::touchText)
            .field("separator", &BindingHint::separator)
            .build();
    return info;
}

std::string BindingHint::compose(Devices devices,
                                 const std::function<std::string(std::string_view)>& binding) const {
    // The touch text is used as it stands; marks in it are not replaced.
    std::string text = devices.keyboard ? fillIn(keyboardText, false, binding) : touchText;
    // The separator goes in only between two parts: with an empty first part the gamepad text
    // stands alone.
    if (devices.gamepad && !gamepadText.empty())
        text += (text.empty() ? "" : separator) + fillIn(gamepadText, true, binding);
    return text;
}

std::string BindingHint::defaultBinding(std::string_view settingsKey) {
    const rl::services::SettingDef* def = rl::services::findSettingDef(settingsKey);
    // An unknown key, or a setting whose default is not a string, gives an empty text.
    const auto* text = def ? std::get_if<std::string>(&def->defaultValue) : nullptr;
    return text ? *text : std::string();
}

void BindingHint::onEnable() { refresh(); }

// Again once the builder has filled the texts in.
void BindingHint::start() { refresh(); }

BindingHint::Devices BindingHint::shownFor() const {
    const auto* devices = engine().service<rl::services::InputDevices>();
    // Without the service the struct's defaults hold: keyboard present, no gamepad.
    if (!devices) return {};
    return {.keyboard = devices->keyboardPresent(), .gamepad = devices->gamepadConnected()};
}

void BindingHint::update() {
    const auto* capture = engine().service<rl::services::BindingCapture>();
    const int revision = capture ? capture->revision() : 0;
    // A rebinding is noticed through the revision alone, so a setting changed without raising it
    // does not show until the next refresh.
    if (!(shownFor() == m_shown) || revision != m_shownRevision) refresh();
}

void BindingHint::refresh() {
    const auto* capture = engine().service<rl::services::BindingCapture>();
    const auto* settings = engine().service<rl::services::Settings>();
    m_shown = shownFor();
    // Must use the same fallback of 0 as update; a different one would rebuild the text every
    // frame when there is no capture service.
    m_shownRevision = capture ? capture->revision() : 0;
    // Without a settings file (a bare scene), the defaults.
    auto binding = [settings](std::string_view key) {
        return settings ? settings->getString(key) : defaultBinding(key);
    };
    if (auto* label = gameObject().getComponent<rl::TextLabel>()) label->text = compose(m_shown, binding);
}
