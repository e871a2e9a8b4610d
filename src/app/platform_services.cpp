#include "app/platform_services.h"

#include "app/game_session.h"
#include "platform/engine/engine.h"

namespace rl::app {

PlatformServices::PlatformServices(Engine& engine, const SessionOptions&, const WorldConditions& world)
    : m_engine(engine) {
    m_adSimulation = std::make_unique<ads::AdSimulation>(
        engine.events(), [&engine] { return engine.time().unscaledTime; }, world.ads);
    m_primary = std::make_unique<ads::SimulatedPrimaryNetwork>(*m_adSimulation);
    m_secondary = std::make_unique<ads::SimulatedSecondaryNetwork>(*m_adSimulation);
    engine.setService<ads::PrimaryAdNetwork>(m_primary.get());
    engine.setService<ads::SecondaryAdNetwork>(m_secondary.get());
    engine.setService<ads::AdSimulation>(m_adSimulation.get());
    engine.addFrameStartHook([sim = m_adSimulation.get()] { sim->update(); });
}

PlatformServices::~PlatformServices() {
    m_engine.setService<ads::PrimaryAdNetwork>(nullptr);
    m_engine.setService<ads::SecondaryAdNetwork>(nullptr);
    m_engine.setService<ads::AdSimulation>(nullptr);
}

} // namespace rl::app
