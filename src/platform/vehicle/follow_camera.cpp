#include "platform/vehicle/follow_camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace rl::vehicle {

bool CameraSettings::bonnetView = false;
void CameraSettings::reset() { bonnetView = false; }

namespace {
constexpr float kFullSpeed = 30.0f;  // m/s at which the speed effects are whole
constexpr float kGroundClearance = 0.4f;
}  // namespace

const ClassInfo& FollowCamera::classInfo() {
    using F = FollowCamera;
    static const ClassInfo info = ClassBuilder<F>("FollowCamera", &Behaviour::classInfo())
                                      .field("distance", &F::distance)
                                      .field("height", &F::height)
                                      .field("lookAhead", &F::lookAhead)
                                      .field("followRate", &F::followRate)
                                      .field("allowBonnetView", &F::allowBonnetView)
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
    const float pull = 1.0f + speedPullBack * std::clamp(m_speed / kFullSpeed, 0.0f, 1.0f);
    position = at - m_heading * (distance * pull) + Vec3(0.0f, height * pull, 0.0f);
    lookAt = at + m_heading * lookAhead;
}

void FollowCamera::ride(const VehicleController& vehicle) {
    const GameObject& car = vehicle.gameObject();
    const Vec3 up = car.rotation() * Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 forward = car.rotation() * Vec3(0.0f, 0.0f, 1.0f);
    const auto& t = vehicle.tuning;
    GameObject& self = gameObject();
    self.setPosition(car.position() + up * (t.chassisHalfExtents.y + 0.45f) +
                     forward * (0.35f * t.chassisHalfExtents.z));
    self.setRotation(car.rotation());
}

Vec3 FollowCamera::clearOfTheGround(const VehicleController& vehicle, const Vec3& wanted) {
    physics::PhysicsSystem* physics = physics::PhysicsSystem::of(engine());
    if (!physics) return wanted;
    // From a little above the vehicle (its own chassis does not count) out to the camera.
    const GameObject& car = vehicle.gameObject();
    const Vec3 from = car.position() + Vec3(0.0f, vehicle.tuning.chassisHalfExtents.y + 0.6f, 0.0f);
    Vec3 hit, normal;
    Vec3 place = wanted;
    if (physics->raycast(from, wanted, &hit, &normal)) {
        const Vec3 back = from - hit;
        const float length = glm::length(back);
        place = hit + (length > 1e-3f ? back / length : Vec3(0.0f, 1.0f, 0.0f)) *
                          std::min(kGroundClearance, length);
    }
    // And above the ground right under it.
    if (physics->raycast(place + Vec3(0.0f, 2.0f, 0.0f), place - Vec3(0.0f, kGroundClearance, 0.0f), &hit,
                         &normal))
        place.y = std::max(place.y, hit.y + kGroundClearance);
    return place;
}

void FollowCamera::widen(float speed) {
    Camera* camera = gameObject().getComponent<Camera>();
    if (!camera) return;
    if (m_baseFieldOfView <= 0.0f) m_baseFieldOfView = camera->fieldOfView;
    camera->fieldOfView = m_baseFieldOfView + speedWidening * std::clamp(speed / kFullSpeed, 0.0f, 1.0f);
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
    const float dt = static_cast<float>(time().deltaTime);
    // The speed and the turn, smoothed so that a bump does not shake the view.
    const float smooth = 1.0f - std::exp(-3.0f * dt);
    m_speed += (std::fabs(vehicle->speed()) - m_speed) * smooth;
    float yawRate = 0.0f;
    if (const physics::RigidBody* rb = vehicle->rigidBody()) yawRate = rb->angularVelocity().y;
    m_lean += (std::clamp(-turnLean * yawRate, -0.08f, 0.08f) - m_lean) * smooth;
    widen(m_speed);
    if (allowBonnetView && CameraSettings::bonnetView) {
        ride(*vehicle);
        m_placed = false;  // back behind at once when the player leaves the bonnet
        return;
    }
    if (!m_placed) {
        snap();
        return;
    }
    Vec3 position, lookAt;
    goal(*vehicle, position, lookAt);
    GameObject& self = gameObject();
    // The share of the gap closed this frame, the same over a second at any frame rate.
    const float t = 1.0f - std::exp(-followRate * dt);
    const Vec3 now = clearOfTheGround(*vehicle, lerpClamped(self.position(), position, t));
    self.setPosition(now);
    if (glm::length(lookAt - now) > 1e-4f) {
        const Quat look = glm::quatLookAtLH(glm::normalize(lookAt - now), Vec3(0.0f, 1.0f, 0.0f));
        // Leaning into the turn: a small roll about the line of sight.
        self.setRotation(look * glm::angleAxis(m_lean, Vec3(0.0f, 0.0f, 1.0f)));
    }
}

}  // namespace rl::vehicle
