#pragma once
// The game's classes as the engine and the scenario runner know them: the engine's and the vehicle
// package's components the paths name, then every behaviour of the level, the menu, the shop and
// the ads.

namespace game {

// Registers every game class with the engine's class registry (idempotent).
void registerGameClasses();

}  // namespace game
