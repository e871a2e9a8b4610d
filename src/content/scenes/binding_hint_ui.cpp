#include "content/scenes/binding_hint_ui.h"

#include "game/menu/binding_hint.h"
#include "platform/engine/game_object.h"

namespace rl::content {

TextLabel& bindingHint(TextLabel& label, std::string_view hint, std::string_view separator) {
    const std::size_t bar = hint.find('|');
    auto& b = label.gameObject().addComponent<BindingHint>();
    b.keyboardText = std::string(hint.substr(0, bar));
    b.gamepadText = bar == std::string_view::npos ? std::string() : std::string(hint.substr(bar + 1));
    b.separator = std::string(separator);
    // What a fresh install shows, until the hint reads the settings.
    label.text =
        BindingHint::compose(b.keyboardText, b.gamepadText, b.separator, false, BindingHint::defaultBinding);
    return label;
}

}  // namespace rl::content
