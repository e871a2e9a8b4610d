#pragma once
// Puts the process-wide state of the game back to its process-start value, as a fresh launch has it.

namespace game {

// Every static field of every registered class (game::registerGameClasses) to its process-start
// value: the reset each class's table carries.
void resetSharedState();

}  // namespace game
