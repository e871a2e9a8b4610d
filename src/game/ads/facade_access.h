#pragma once
// How scene code reaches the one ad facade.

class AllAdsFunctions;
namespace rl {
class Engine;
}

namespace game {

// The facade (found and kept alive across scene loads on first use). Throws std::runtime_error when
// no facade object exists, abandoning the caller's current step as the facade's contract says.
AllAdsFunctions& adsFacade(rl::Engine& engine);

}  // namespace game
