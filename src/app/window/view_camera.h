#pragma once
// Which camera the window looks through and what it sees: the first active, enabled camera with
// the highest priority, at its object's pose (forward +z, up +y).

#include "platform/engine/math.h"

namespace rl {
class Camera;
class Engine;
}  // namespace rl

namespace rl::app {

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    Vec3 position{0.0f};  // world, metres
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 right{-1.0f, 0.0f, 0.0f};  // world direction of the screen's right
    Vec3 up{0.0f, 1.0f, 0.0f};
};

struct ViewSettings {
    float nearPlane = 0.25f;   // metres
    float farPlane = 2000.0f;  // metres; the sky dome sits inside it
};

// Null when no camera is active and enabled (the window then shows only its clear colour).
const Camera* pickCamera(const Engine& engine);

// `aspect` is width over height of the viewport.
CameraView cameraView(const Camera& camera, float aspect, const ViewSettings& settings = {});

}  // namespace rl::app
