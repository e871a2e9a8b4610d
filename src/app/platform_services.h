#pragma once
// The platform behind one launch of the game: the simulated ad networks, physics, the vehicle
// registry and the services. Made after the engine and torn down
// after the engine's scenes, so no behaviour outlives what it calls.

#include "platform/ads/ad_simulation.h"
#include "platform/ads/simulated_primary_network.h"
#include "platform/ads/simulated_secondary_network.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/services/address_opener.h"
#include "platform/services/analytics.h"
#include "platform/services/desktop_share_bridge.h"
#include "platform/services/input_devices.h"
#include "platform/services/key_bindings.h"
#include "platform/services/messaging.h"
#include "platform/services/push_service.h"
#include "platform/services/settings.h"
#include "platform/services/world_clock_client.h"
#include "platform/vehicle/vehicle_registry.h"

#include <functional>
#include <memory>

namespace rl {
class Engine;
}

namespace rl::app {

struct SessionOptions;

class RunClock;

// What the world outside the game is like; kept across relaunches (the scenario sets it).
struct WorldConditions {
    ads::AdSimulationSettings ads;
    // Where the world clock is asked; empty: the settings' address. A scenario points it at its own
    // loopback server.
    std::string worldClockUrl;
    std::string worldClockCaBundle;
    // Runs before each world-clock request and may point it elsewhere (the scenario's service,
    // started only when the game first asks).
    std::function<void(services::WorldClockSettings&)> beforeWorldClockRequest;
};

class PlatformServices {
public:
    PlatformServices(Engine& engine, const SessionOptions& options, const WorldConditions& world,
                     const RunClock& clock);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    ads::AdSimulation& adSimulation() { return *m_adSimulation; }
    ads::SimulatedPrimaryNetwork& primaryAds() { return *m_primary; }
    ads::SimulatedSecondaryNetwork& secondaryAds() { return *m_secondary; }
    physics::PhysicsSystem& physics() { return *m_physics; }
    vehicle::VehicleRegistry& vehicles() { return *m_vehicles; }
    services::Settings& settings() { return *m_settings; }
    services::Analytics& analytics() { return *m_analytics; }
    services::PushService& push() { return *m_push; }
    services::DesktopShareBridge& share() { return *m_share; }
    // The world clock of this launch asks with these settings from now on (a scenario's loopback
    // server, shorter time-outs); requests under way end as they began and still deliver.
    void setWorldClockSettings(services::WorldClockSettings settings);
    const services::WorldClockSettings& worldClockSettings() const { return m_worldClock->settings(); }
    // Addresses asked to be opened in a headless run (nothing is launched there).
    const std::vector<std::string>& openedAddresses() const { return m_opened; }

private:
    Engine& m_engine;
    std::unique_ptr<ads::AdSimulation> m_adSimulation;
    std::unique_ptr<ads::SimulatedPrimaryNetwork> m_primary;
    std::unique_ptr<ads::SimulatedSecondaryNetwork> m_secondary;
    std::unique_ptr<physics::PhysicsSystem> m_physics;
    std::unique_ptr<vehicle::VehicleRegistry> m_vehicles;
    std::unique_ptr<services::Settings> m_settings;
    services::BindingCapture m_bindingCapture;  // the settings screen's rebinding of a key
    services::InputDevices m_inputDevices;      // the window says whether a gamepad is plugged in
    std::unique_ptr<services::Analytics> m_analytics;
    std::unique_ptr<services::Messaging> m_messaging;
    std::unique_ptr<services::PushService> m_push;
    std::unique_ptr<services::WorldClockClient> m_worldClock;
    std::function<void(services::WorldClockSettings&)> m_beforeWorldClockRequest;
    // Replaced clients, kept to the end of the launch so that their requests under way still deliver.
    std::vector<std::unique_ptr<services::WorldClockClient>> m_retiredWorldClocks;
    std::unique_ptr<services::AddressOpener> m_opener;
    std::unique_ptr<services::DesktopShareBridge> m_share;
    std::vector<std::string> m_opened;
};

}  // namespace rl::app
