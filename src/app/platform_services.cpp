/*
 * Builds what one launch of the game runs on and hands it to the engine as raw pointers, while the
 * object here keeps ownership. Construction follows the dependencies: the ad simulation comes
 * before the two networks that share it, and the settings are loaded before the world clock takes
 * its address from them. The world-clock client can be replaced during the launch, and the request
 * hook is kept so that the new client gets it too.
 */
#include "app/platform_services.h"

#include "app/game_session.h"
#include "app/run_clock.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"

namespace rl::app {

PlatformServices::PlatformServices(Engine& engine, const SessionOptions& options,
                                   const WorldConditions& world, const RunClock& clock)
    : m_engine(engine) {
    // The time source is a function, so the engine's unscaled time is read at each call instead of
    // being fixed here. It refers to the engine, which must outlive the simulation.
    m_adSimulation = std::make_unique<ads::AdSimulation>(
        engine.events(), [&engine] { return engine.time().unscaledTime; }, world.ads);
    m_primary = std::make_unique<ads::SimulatedPrimaryNetwork>(*m_adSimulation);
    m_secondary = std::make_unique<ads::SimulatedSecondaryNetwork>(*m_adSimulation);
    engine.setService<ads::PrimaryAdNetwork>(m_primary.get());
    engine.setService<ads::SecondaryAdNetwork>(m_secondary.get());
    engine.setService<ads::AdSimulation>(m_adSimulation.get());
    engine.addFrameStartHook([sim = m_adSimulation.get()] { sim->update(); });

    // Physics and the vehicle package; both register themselves as the engine's services.
    m_physics = std::make_unique<physics::PhysicsSystem>(engine);
    m_vehicles = std::make_unique<vehicle::VehicleRegistry>(engine);

    m_settings = std::make_unique<services::Settings>(services::Settings::fileIn(options.configDir));
    m_settings->load();
    m_analytics = std::make_unique<services::Analytics>(options.stateDir, engine.events(), clock);
    m_messaging = std::make_unique<services::Messaging>(engine.events());
    m_push = std::make_unique<services::PushService>(engine.events());

    services::WorldClockSettings clockSettings;
    // The address and the certificate bundle are both chosen by whether the world's address is
    // empty, so they come from the same source. With a world address set and its bundle empty, the
    // bundle stays empty and the settings' one is not mixed in.
    clockSettings.url =
        world.worldClockUrl.empty() ? m_settings->getString("worldClockUrl") : world.worldClockUrl;
    clockSettings.caBundlePath =
        world.worldClockUrl.empty() ? m_settings->getString("worldClockCaBundle") : world.worldClockCaBundle;
    clockSettings.dateFormat = m_settings->getString("worldClockFormat");
    m_worldClock = std::make_unique<services::WorldClockClient>(clockSettings, engine.events());
    m_beforeWorldClockRequest = world.beforeWorldClockRequest;
    m_worldClock->setBeforeRequest(m_beforeWorldClockRequest);

    // Headless runs open nothing on the desktop: they note what the game asked for.
    if (options.headless) {
        m_opener = std::make_unique<services::AddressOpener>([this](const std::vector<std::string>& argv) {
            // The last argument is taken as the address: {"open", "page"} records "page". No
            // arguments record an empty string, because back() on an empty vector is undefined.
            m_opened.push_back(argv.empty() ? std::string() : argv.back());
            Log::info("Opening " + m_opened.back() + " (headless: not launched)");
            return true;
        });
    } else {
        m_opener = std::make_unique<services::AddressOpener>();
    }
    m_share = std::make_unique<services::DesktopShareBridge>();

    engine.setService<services::Settings>(m_settings.get());
    engine.setService<services::BindingCapture>(&m_bindingCapture);
    engine.setService<services::InputDevices>(&m_inputDevices);
    engine.setService<services::Analytics>(m_analytics.get());
    engine.setService<services::Messaging>(m_messaging.get());
    engine.setService<services::PushService>(m_push.get());
    engine.setService<services::WorldClockClient>(m_worldClock.get());
    engine.setService<services::AddressOpener>(m_opener.get());
    engine.setService<services::ShareBridge>(m_share.get());
    engine.setService<const services::DeviceClock>(&clock);
}

void PlatformServices::setWorldClockSettings(services::WorldClockSettings settings) {
    // The old client is moved, not destroyed, so the engine's pointer to it stays valid until the
    // new one is registered below.
    m_retiredWorldClocks.push_back(std::move(m_worldClock));
    m_worldClock = std::make_unique<services::WorldClockClient>(std::move(settings), m_engine.events());
    m_worldClock->setBeforeRequest(m_beforeWorldClockRequest);
    m_engine.setService<services::WorldClockClient>(m_worldClock.get());
}

// The body runs before the members are destroyed, so these registrations are gone while their
// objects still exist. A service registered in the constructor needs its matching line here.
PlatformServices::~PlatformServices() {
    m_engine.setService<ads::PrimaryAdNetwork>(nullptr);
    m_engine.setService<ads::SecondaryAdNetwork>(nullptr);
    m_engine.setService<ads::AdSimulation>(nullptr);
    m_engine.setService<services::Settings>(nullptr);
    m_engine.setService<services::BindingCapture>(nullptr);
    m_engine.setService<services::InputDevices>(nullptr);
    m_engine.setService<services::Analytics>(nullptr);
    m_engine.setService<services::Messaging>(nullptr);
    m_engine.setService<services::PushService>(nullptr);
    m_engine.setService<services::WorldClockClient>(nullptr);
    m_engine.setService<services::AddressOpener>(nullptr);
    m_engine.setService<services::ShareBridge>(nullptr);
    m_engine.setService<const services::DeviceClock>(nullptr);
}

}  // namespace rl::app
