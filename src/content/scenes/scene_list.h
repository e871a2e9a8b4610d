#pragma once
// The game's build list: the loading scene (index 0), "MainMenu" (1) and "GamePlay" (2).

namespace rl {
class Engine;
}

namespace rl::content {

// Adds the three scenes, with their builders, to the engine's build list.
void registerScenes(rl::Engine& engine);

}  // namespace rl::content
