#pragma once
// The game's classes as the engine and the scenario runner know them, and the one function that
// puts every static field back to its process-start value.

namespace game {

// Registers every game class with the engine's class registry (idempotent).
void registerGameClasses();
// Every static field of every game class to its process-start value.
void resetSharedState();

} // namespace game
