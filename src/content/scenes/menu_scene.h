#pragma once
// Builds the menu scene: every object, widget, sound and behaviour, wired as an editor would.

namespace rl {
class Engine;
}

namespace rl::content {

void buildMenuScene(rl::Engine& engine);

}  // namespace rl::content
