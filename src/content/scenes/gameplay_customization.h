#pragma once
// The level's `GamePlayJeepSelect`: the shop's saved paint and smoke put on the driven vehicle.

#include "platform/engine/handle.h"

#include <vector>

namespace rl {
class Engine;
class GameObject;
}  // namespace rl

namespace rl::content {

// Adds the behaviour on an object of its own and wires it to the level vehicles `jeeps` (the five
// "Jeep{n}" objects, each with a "Body" renderer and a "TyreSmoke" effect): the bodies of vehicles
// 1 to 3, the smoke of the vehicle at `chosenIndex` (0..4), and the shop's palettes.
void addGamePlayJeepSelect(rl::Engine& engine, const std::vector<rl::Handle<rl::GameObject>>& jeeps,
                           int chosenIndex);

}  // namespace rl::content
