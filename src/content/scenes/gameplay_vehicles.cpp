#include "content/scenes/gameplay_vehicles.h"

#include "content/vehicles/vehicle_catalogue.h"
#include "content/vehicles/vehicle_looks.h"
#include "game/level/player_game_play.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace rl::content {

GameObject& buildLevelVehicle(Engine& e, int index, const Prefab& pickupEffect) {
    const physics::VehicleTuning tuning = vehicleTuning(index);
    const VehicleLook look = vehicleLook(index);
    auto& jeep = e.createObject("Jeep" + std::to_string(index + 1));
    jeep.setTag("Player");
    jeep.setActive(false);

    auto& body = jeep.addComponent<physics::RigidBody>();
    body.mass = tuning.mass;
    auto& controller = jeep.addComponent<vehicle::VehicleController>();
    controller.vehicleIndex = index;
    controller.tuning = tuning;
    auto& player = jeep.addComponent<PlayerGamePlay>();
    player.coinsParticles = pickupEffect;

    auto& shell = e.createObject("Body", &jeep);
    auto& renderer = shell.addComponent<Renderer>();
    renderer.mesh = "vehicle" + std::to_string(index + 1) + ".body";
    renderer.materials = look.bodyMaterials;

    const glm::vec3 half = tuning.chassisHalfExtents;
    const float wheelY = -half.y - tuning.suspensionRestLength * 0.5f;
    const Vec3 wheelAt[4] = {{half.x, wheelY, half.z * 0.7f}, {-half.x, wheelY, half.z * 0.7f},
                             {half.x, wheelY, -half.z * 0.7f}, {-half.x, wheelY, -half.z * 0.7f}};
    for (int w = 0; w < 4; ++w) {
        auto& wheel = e.createObject("Wheel" + std::to_string(w), &jeep);
        wheel.setLocalPosition(wheelAt[w]);
        auto& wr = wheel.addComponent<Renderer>();
        wr.mesh = "wheel" + std::to_string(index + 1);
        wr.materials = {look.wheelMaterial};
    }

    auto& point = e.createObject("CoinsCollisionPoint", &jeep);
    point.setTag("coinscollisionpoint");
    point.setLocalPosition({0.0f, half.y + 0.3f, 0.0f});

    // Tyre smoke behind the rear wheels: the effect and its child, dressed by the saved smoke colour.
    auto& smoke = e.createObject("TyreSmoke", &jeep);
    smoke.setLocalPosition({0.0f, wheelY - tuning.wheelRadius * 0.5f, -half.z * 0.8f});
    auto& fx = smoke.addComponent<ParticleEffect>();
    fx.effect = "smoke";
    fx.startColor = look.defaultSmoke;
    auto& smokeChild = e.createObject("TyreSmoke2", &smoke);
    auto& fx2 = smokeChild.addComponent<ParticleEffect>();
    fx2.effect = "smoke";
    fx2.startColor = look.defaultSmoke;
    return jeep;
}

} // namespace rl::content
