#pragma once
// Builds the loading screen scene: every object, widget, sound and behaviour, wired as an editor would.

namespace rl {
class Engine;
}

namespace rl::content {

void buildLoadingScene(rl::Engine& engine);

} // namespace rl::content
