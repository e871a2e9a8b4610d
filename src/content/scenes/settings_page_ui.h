#pragma once
// The settings screen's widgets, the same in the menu and in the level: on a canvas of its own,
// made last so that it draws over every other panel; hidden until its behaviour opens it.

#include "game/menu/settings_page.h"
#include "platform/engine/engine.h"

namespace rl::content {

SettingsPage& buildSettingsPage(Engine& engine);

}  // namespace rl::content
