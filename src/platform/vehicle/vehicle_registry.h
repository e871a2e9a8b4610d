#pragma once
// The scene-wide manager of the vehicle package: which vehicle the player drives and which camera
// follows it. Lives with the engine (a service); cleared when a scene is unloaded.

#include "platform/engine/handle.h"

#include <cstdint>
#include <memory>

namespace rl {
class Engine;
class GameObject;
}  // namespace rl

namespace rl::vehicle {

class VehicleController;

class VehicleRegistry {
public:
    // Registers itself as the engine's service.
    explicit VehicleRegistry(Engine& engine);
    ~VehicleRegistry();
    VehicleRegistry(const VehicleRegistry&) = delete;
    VehicleRegistry& operator=(const VehicleRegistry&) = delete;
    static VehicleRegistry* of(Engine& engine);

    void registerPlayerVehicle(VehicleController* vehicle);
    VehicleController* playerVehicle() const;  // null when none is registered or it was destroyed
    void registerPlayerCamera(GameObject* camera);
    GameObject* playerCamera() const;
    // Counts vehicle registrations (the same vehicle again too): a follow camera re-finds its
    // target after one.
    std::uint64_t vehicleRegistrations() const { return m_registrations; }

private:
    Engine& m_engine;
    Handle<VehicleController> m_vehicle;
    Handle<GameObject> m_camera;
    std::uint64_t m_registrations = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace rl::vehicle
