#pragma once
// The buttons the keyboard and the window reach without aiming: Escape presses the topmost shown,
// pressable button that reads as pause, resume, back, close, cross or no (by the words of its
// object's name or picture), as a phone's back key would; losing focus presses a shown pause
// button only, so a level pauses but menus stay as they are.

#include "app/window/widget_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace rl {
class Button;
}

namespace rl::app {

// "PauseButton" -> {"pause", "button"}, "button_back" -> {"button", "back"}, "steer_wheel2" -> ...
std::vector<std::string> nameWords(std::string_view name);

Button* escapeTarget(const std::vector<WidgetItem>& items);
Button* pauseTarget(const std::vector<WidgetItem>& items);

}  // namespace rl::app
