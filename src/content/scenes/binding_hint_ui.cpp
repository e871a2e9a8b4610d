#include "content/scenes/binding_hint_ui.h"

#include "game/menu/binding_hint.h"
#include "platform/engine/game_object.h"

namespace rl::content {

TextLabel& bindingHint(TextLabel& label, std::string_view hint, std::string_view separator) {
    // "keyboard|gamepad|touch", the later parts optional.
    auto part = [hint](int index) {
        std::size_t from = 0;
        for (int i = 0; i < index && from != std::string_view::npos; ++i) {
            from = hint.find('|', from);
            if (from != std::string_view::npos) ++from;
        }
        if (from == std::string_view::npos) return std::string();
        const std::size_t to = hint.find('|', from);
        return std::string(hint.substr(from, to == std::string_view::npos ? to : to - from));
    };
    auto& b = label.gameObject().addComponent<BindingHint>();
    b.keyboardText = part(0);
    b.gamepadText = part(1);
    b.touchText = part(2);
    b.separator = std::string(separator);
    // What a fresh install shows, until the hint reads the settings.
    label.text = b.compose({}, BindingHint::defaultBinding);
    return label;
}

}  // namespace rl::content
