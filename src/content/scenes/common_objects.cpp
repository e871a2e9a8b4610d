#include "content/scenes/common_objects.h"

#include "platform/engine/engine.h"
#include "platform/engine/media/camera.h"

namespace rl::content {

rl::GameObject& addMainCamera(rl::Engine& engine, const rl::Vec3& position, const rl::Quat& rotation) {
    auto& camera = engine.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.setPosition(position);
    camera.setRotation(rotation);
    camera.addComponent<rl::Camera>();
    return camera;
}

} // namespace rl::content
