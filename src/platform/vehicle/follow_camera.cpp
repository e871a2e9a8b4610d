#include "platform/vehicle/follow_camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace rl::vehicle {

const ClassInfo& FollowCamera::classInfo() {
    using F = FollowCamera;
    static const ClassInfo info = ClassBuilder<F>("FollowCamera", &Behaviour::classInfo())
                                      .field("distance", &F::distance)
                                      .field("height", &F::height)
                                      .field("lookAhead", &F::lookAhead)
                                      .field("followRate", &F::followRate)
                                      .property("hasTarget", [](F& f) { return Value(f.hasTarget()); })
                                      .op("dropTarget", &F::dropTarget)
                                      .op("snap", &F::snap)
                                      .build();
    return info;
}

VehicleController* FollowCamera::target() const {
    if (m_dropped) return nullptr;
    VehicleRegistry* registry = VehicleRegistry::of(engine());
    VehicleController* vehicle = registry ? registry->playerVehicle() : nullptr;
    return vehicle && vehicle->gameObject().activeInHierarchy() ? vehicle : nullptr;
}

bool FollowCamera::hasTarget() const { return target() != nullptr; }

void FollowCamera::goal(const VehicleController& vehicle, Vec3& position, Vec3& lookAt) {
    const GameObject& car = vehicle.gameObject();
    // Behind along the vehicle's heading on the ground, so a roll or a nose-dive does not swing it.
    Vec3 forward = car.forward();
    forward.y = 0.0f;
    if (glm::length(forward) > 1e-3f) m_heading = glm::normalize(forward);
    const Vec3 at = car.position();
    position = at - m_heading * distance + Vec3(0.0f, height, 0.0f);
    lookAt = at + m_heading * lookAhead;
}

void FollowCamera::snap() {
    VehicleController* vehicle = target();
    if (!vehicle) return;
    Vec3 position, lookAt;
    goal(*vehicle, position, lookAt);
    GameObject& self = gameObject();
    self.setPosition(position);
    if (glm::length(lookAt - position) > 1e-4f)
        self.setRotation(glm::quatLookAtLH(glm::normalize(lookAt - position), Vec3(0.0f, 1.0f, 0.0f)));
    m_placed = true;
}

void FollowCamera::start() {
    if (VehicleRegistry* registry = VehicleRegistry::of(engine()))
        registry->registerPlayerCamera(&gameObject());
}

void FollowCamera::update() {
    VehicleRegistry* registry = VehicleRegistry::of(engine());
    if (!registry) return;
    if (registry->vehicleRegistrations() != m_seenRegistration) {
        // A vehicle (perhaps the same one, respawned) was registered: follow it from where it is now.
        m_seenRegistration = registry->vehicleRegistrations();
        m_dropped = false;
        m_placed = false;
    }
    VehicleController* vehicle = target();
    if (!vehicle) return;
    if (!m_placed) {
        snap();
        return;
    }
    Vec3 position, lookAt;
    goal(*vehicle, position, lookAt);
    GameObject& self = gameObject();
    // The share of the gap closed this frame, the same over a second at any frame rate.
    const float dt = static_cast<float>(time().deltaTime);
    const float t = 1.0f - std::exp(-followRate * dt);
    const Vec3 now = lerpClamped(self.position(), position, t);
    self.setPosition(now);
    if (glm::length(lookAt - now) > 1e-4f)
        self.setRotation(glm::quatLookAtLH(glm::normalize(lookAt - now), Vec3(0.0f, 1.0f, 0.0f)));
}

} // namespace rl::vehicle
