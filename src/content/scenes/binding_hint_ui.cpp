#include "content/scenes/binding_hint_ui.h"

#include "game/menu/binding_hint.h"
#include "platform/engine/game_object.h"

#include <algorithm>
#include <string>

namespace rl::content {

TextLabel& bindingHint(TextLabel& label, std::string_view hint, std::string_view separator) {
    // "keyboard|gamepad|touch", the later parts optional.
    std::string parts[3];
    for (std::size_t i = 0, from = 0; i < 3 && from <= hint.size(); ++i) {
        const std::size_t bar = std::min(hint.find('|', from), hint.size());
        parts[i] = std::string(hint.substr(from, bar - from));
        from = bar + 1;
    }
    auto& b = label.gameObject().addComponent<BindingHint>();
    b.keyboardText = parts[0];
    b.gamepadText = parts[1];
    b.touchText = parts[2];
    b.separator = std::string(separator);
    // What a fresh install shows, until the hint reads the settings.
    label.text = b.compose({}, BindingHint::defaultBinding);
    return label;
}

}  // namespace rl::content
