#pragma once
// The platform behind one launch of the game: the simulated ad networks, and (as their layers
// arrive) physics, the vehicle registry and the services. Made after the engine and torn down
// after the engine's scenes, so no behaviour outlives what it calls.

#include "platform/ads/ad_simulation.h"
#include "platform/ads/simulated_primary_network.h"
#include "platform/ads/simulated_secondary_network.h"

#include <memory>

namespace rl {
class Engine;
}

namespace rl::app {

struct SessionOptions;

// What the world outside the game is like; kept across relaunches (the scenario sets it).
struct WorldConditions {
    ads::AdSimulationSettings ads;
};

class PlatformServices {
public:
    PlatformServices(Engine& engine, const SessionOptions& options, const WorldConditions& world);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    ads::AdSimulation& adSimulation() { return *m_adSimulation; }
    ads::SimulatedPrimaryNetwork& primaryAds() { return *m_primary; }
    ads::SimulatedSecondaryNetwork& secondaryAds() { return *m_secondary; }

private:
    Engine& m_engine;
    std::unique_ptr<ads::AdSimulation> m_adSimulation;
    std::unique_ptr<ads::SimulatedPrimaryNetwork> m_primary;
    std::unique_ptr<ads::SimulatedSecondaryNetwork> m_secondary;
};

} // namespace rl::app
