#pragma once
// Help labels that name the player's own keys and gamepad buttons (game/menu/binding_hint.h).

#include "platform/engine/ui/text_label.h"

#include <string_view>

namespace rl::content {

// Gives the label a BindingHint: `hint` is the keyboard's text, then after a "|" the gamepad's and
// after a second "|" what a touch-first device without a keyboard shows instead of the keys (any
// may be empty), with "{gas}" ... "{boost}" for the bound names.
TextLabel& bindingHint(TextLabel& label, std::string_view hint, std::string_view separator = "   ");

}  // namespace rl::content
