/*
 * Assembles one drivable vehicle as a small tree of engine objects, driven by two lookups on the
 * same index: the tuning supplies mass and geometry, the look supplies materials and smoke colour.
 * The root carries body, controller and player behaviour, while its children hold what is drawn or
 * emitted. WheelVisuals on the root ties the two sides together, since it is handed the wheel
 * objects and the smoke and dust effects as they are created. The root is returned still inactive,
 * so the caller has to activate it.
 */
#include "content/scenes/gameplay_vehicles.h"

#include "content/vehicles/vehicle_catalogue.h"
#include "content/vehicles/vehicle_looks.h"
#include "game/level/magnet_aura.h"
#include "game/level/player_game_play.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/vehicle_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_visuals.h"

namespace rl::content {

GameObject& buildLevelVehicle(Engine& e, int index, const Prefab& pickupEffect) {
    const physics::VehicleTuning tuning = vehicleTuning(index);
    const VehicleLook look = vehicleLook(index);
    // Object and mesh names count from one while vehicleIndex stays zero-based: index 0 gives
    // "Jeep1", "vehicle1.body" and "wheel1".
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
    // Drawn where the physics hangs them, and moved by it after every step.
    auto& visuals = jeep.addComponent<vehicle::WheelVisuals>();
    for (int w = 0; w < physics::VehicleBody::wheelCount; ++w) {
        auto& wheel = e.createObject("Wheel" + std::to_string(w), &jeep);
        wheel.setLocalPosition(physics::wheelAtRest(tuning, w));
        auto& wr = wheel.addComponent<Renderer>();
        wr.mesh = "wheel" + std::to_string(index + 1);
        wr.materials = {look.wheelMaterial};
        // Filled in wheel order, so entry w is the object placed by wheelAtRest(tuning, w).
        visuals.wheels.emplace_back(&wheel);
    }

    auto& point = e.createObject("CoinsCollisionPoint", &jeep);
    point.setTag("coinscollisionpoint");
    // Measured from the vehicle's origin: a half height of 0.5 puts the point at 0.8.
    point.setLocalPosition({0.0f, half.y + 0.3f, 0.0f});

    // Tyre smoke at the rear tyres, open only while one slips: the effect and its child (the other
    // tyre), dressed by the saved smoke colour.
    auto& smoke = e.createObject("TyreSmoke", &jeep);
    // Lowered by 85% of the radius, so a 0.4 wheel emits 0.34 below its rest position, close to
    // the ground.
    smoke.setLocalPosition(physics::wheelAtRest(tuning, 2) - Vec3(0.0f, tuning.wheelRadius * 0.85f, 0.0f));
    auto& fx = smoke.addComponent<ParticleEffect>();
    fx.effect = "tyresmoke";
    fx.startColor = look.defaultSmoke;
    auto& smokeChild = e.createObject("TyreSmoke2", &smoke);
    // Relative to the first emitter, not the vehicle: a half width of 0.9 shifts it 1.8 towards
    // negative x.
    smokeChild.setLocalPosition({-2.0f * half.x, 0.0f, 0.0f});
    auto& fx2 = smokeChild.addComponent<ParticleEffect>();
    fx2.effect = "tyresmoke";
    fx2.startColor = look.defaultSmoke;
    visuals.smoke = {&fx, &fx2};
    // Dust thrown back off the rear tyres on dirt and grass.
    for (int w = 2; w < 4; ++w) {
        auto& dust = e.createObject(w == 2 ? "TyreDustLeft" : "TyreDustRight", &jeep);
        dust.setLocalPosition(physics::wheelAtRest(tuning, w) - Vec3(0.0f, tuning.wheelRadius * 0.85f, 0.0f));
        auto& puff = dust.addComponent<ParticleEffect>();
        puff.effect = "dust";
        puff.startColor = {0.62f, 0.52f, 0.38f, 0.55f};
        puff.emitting = false;
        // Entry 0 belongs to wheel 2 and entry 1 to wheel 3.
        visuals.dust.emplace_back(&puff);
    }
    // The magnet's pull, shown round the vehicle while it works.
    auto& aura = e.createObject("MagnetAura", &jeep);
    auto& pull = aura.addComponent<ParticleEffect>();
    pull.effect = "magnetfield";
    pull.startColor = {0.55f, 0.8f, 1.0f, 0.9f};
    pull.rate = 40.0f;
    pull.emitting = false;
    aura.addComponent<MagnetAura>();
    return jeep;
}

}  // namespace rl::content
