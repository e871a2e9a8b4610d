#include "content/scenes/gameplay_scene.h"

#include "content/scenes/common_objects.h"
#include "platform/engine/engine.h"

namespace content {

void buildGamePlayScene(rl::Engine& engine) {
    addMainCamera(engine, {0.0f, 2.0f, -6.0f}, rl::identityRotation());
}

} // namespace content
