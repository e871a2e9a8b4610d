#pragma once
// Objects every scene has.

#include "platform/engine/game_object.h"

namespace rl::content {

// The scene's main camera at a pose.
rl::GameObject& addMainCamera(rl::Engine& engine, const rl::Vec3& position, const rl::Quat& rotation);

} // namespace rl::content
