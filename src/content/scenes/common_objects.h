#pragma once
// Objects every scene has.

#include "platform/engine/game_object.h"

namespace rl::content {

// The scene's main camera at a pose.
rl::GameObject& addMainCamera(rl::Engine& engine, const rl::Vec3& position, const rl::Quat& rotation);

// The message for the player that shows over everything (PlayerNotice), on a canvas of its own.
// Made last in a scene, so that it draws on top and starts after the scene's controllers.
void addPlayerNotice(rl::Engine& engine);

}  // namespace rl::content
