/*
 * Publishes one registry as an engine service, so code that holds only the Engine can reach the
 * player's vehicle and camera. Both are held as handles that a scene unload empties, while the
 * registration count runs on.
 */
#include "platform/vehicle/vehicle_registry.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace rl::vehicle {

VehicleRegistry::VehicleRegistry(Engine& engine) : m_engine(engine) {
    engine.setService<VehicleRegistry>(this);
    std::weak_ptr<bool> alive = m_alive;
    engine.addSceneUnloadHook([this, alive] {
        // The destructor does not remove this hook, so the expired token must stop it before it
        // touches a destroyed registry.
        if (alive.expired()) return;
        m_vehicle = nullptr;
        m_camera = nullptr;
    });
}

VehicleRegistry::~VehicleRegistry() {
    // Another registry may have taken the slot since; only the current holder empties it.
    if (m_engine.service<VehicleRegistry>() == this) m_engine.setService<VehicleRegistry>(nullptr);
}

VehicleRegistry* VehicleRegistry::of(Engine& engine) { return engine.service<VehicleRegistry>(); }

void VehicleRegistry::registerPlayerVehicle(VehicleController* vehicle) {
    m_vehicle = vehicle;
    ++m_registrations;
}

VehicleController* VehicleRegistry::playerVehicle() const { return m_vehicle.get(); }

void VehicleRegistry::registerPlayerCamera(GameObject* camera) { m_camera = camera; }

GameObject* VehicleRegistry::playerCamera() const { return m_camera.get(); }

}  // namespace rl::vehicle
