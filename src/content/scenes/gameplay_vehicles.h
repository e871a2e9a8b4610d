#pragma once
// The five drivable vehicles of the level scene, built hidden, as the level start expects them.

#include "platform/engine/assets.h"

namespace rl {
class Engine;
class GameObject;
}  // namespace rl

namespace rl::content {

// Vehicle `index` (0..4): the "Player" object with its controller, body, wheels, collection point,
// tyre smoke and the level's player behaviour.
GameObject& buildLevelVehicle(Engine& engine, int index, const Prefab& pickupEffect);

}  // namespace rl::content
