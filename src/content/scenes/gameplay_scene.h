#pragma once
// Builds the level scene: every object, widget, sound and behaviour, wired as an editor would.

namespace rl {
class Engine;
}

namespace rl::content {

void buildGamePlayScene(rl::Engine& engine);

}  // namespace rl::content
