/*
 * Picks the camera to look through and turns its object's pose and field of view into the matrices
 * and direction vectors used for drawing.
 */
#include "app/window/view_camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {

const Camera* pickCamera(const Engine& engine) {
    const Camera* best = nullptr;
    for (Component* c : engine.componentsOf(Camera::classInfo())) {
        auto* camera = static_cast<const Camera*>(c);
        if (!camera->enabled() || !camera->gameObject().activeInHierarchy()) continue;
        // Strictly greater, so among equal priorities the first camera listed stays.
        if (!best || camera->priority > best->priority) best = camera;
    }
    return best;
}

CameraView cameraView(const Camera& camera, float aspect, const ViewSettings& settings) {
    CameraView v;
    const GameObject& object = camera.gameObject();
    const Quat rotation = object.rotation();
    v.position = object.position();
    v.forward = glm::normalize(rotation * Vec3(0, 0, 1));
    v.up = glm::normalize(rotation * Vec3(0, 1, 0));
    v.view = glm::lookAt(v.position, v.position + v.forward, v.up);
    // With forward +z and up +y this cross product gives -x, the screen's right in this frame.
    v.right = glm::normalize(glm::cross(v.forward, v.up));
    // The projection depends on the tangent of half this angle, which goes to zero at 0 degrees
    // and grows without bound towards 180.
    const float fov = glm::radians(glm::clamp(camera.fieldOfView, 5.0f, 170.0f));
    // An aspect of zero would be divided by, so an empty viewport falls back to 16:9.
    v.projection =
        glm::perspective(fov, aspect > 0.0f ? aspect : 16.0f / 9.0f, settings.nearPlane, settings.farPlane);
    v.viewProjection = v.projection * v.view;
    return v;
}

}  // namespace rl::app
