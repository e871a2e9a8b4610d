#pragma once
// A level is loaded, data and track, before the menu or the last level is left for it. When its
// data cannot be loaded, a windowed player's game stays playable: back to the level map with a
// message. Everywhere else (headless, scenarios) the error ends the run, word for word.

#include <stdexcept>

namespace rl {
class Engine;
}

namespace rl::content {

// A level whose data cannot be read or is damaged; what() names the level and the file.
struct LevelLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Present as a service in a windowed player's game: a level that fails returns to the level map.
struct LevelLoadFallback {};

// Installs the check the engine asks before it leaves a scene for the level scene.
void installLevelLoadCheck(Engine& engine);

}  // namespace rl::content
