#include "app/scenario/clock_commands.h"

#include "app/scenario/scenario_runner.h"
#include "app/scenario/world_clock_service.h"
#include "platform/engine/base/log.h"
#include "platform/services/manual_device_clock.h"
#include "platform/services/world_clock_answer.h"
#include "platform/services/world_clock_client.h"

#include <chrono>
#include <thread>

namespace rl::app::scenario {
namespace {

using namespace std::chrono_literals;

enum class LaunchKind { Launch, Relaunch, Crash };

// What the clock commands share across the run: the runner, the service, and the hooks each
// launch gets.
class ClockWorld : public std::enable_shared_from_this<ClockWorld> {
public:
    ClockWorld(ScenarioRunner& runner, std::shared_ptr<WorldClockService> server)
        : m_runner(runner), m_server(std::move(server)) {}

    std::string launch(LaunchKind kind) {
        GameSession& session = m_runner.session();
        if (kind == LaunchKind::Relaunch) session.quit();
        if (kind == LaunchKind::Crash) session.crash();
        if (m_server && m_server->started()) {
            if (std::string error = ensureServer(); !error.empty()) return error;
        } else {
            // Making the certificates is a good part of a short run's time: the service starts when
            // the game first asks for the time (a run that never opens the menu never does).
            std::weak_ptr<ClockWorld> weak = weak_from_this();
            session.world().beforeWorldClockRequest = [weak](services::WorldClockSettings& settings) {
                if (auto world = weak.lock()) world->prepareRequest(settings);
            };
        }
        if (!session.launch()) return "the game did not start: " + session.lastError();
        m_pattern = session.platform().settings().getString("worldClockFormat");
        std::weak_ptr<ClockWorld> weak = weak_from_this();
        session.engine().addFrameStartHook([weak] {
            if (auto world = weak.lock()) world->beforeFrame();
        });
        publishDeviceTime();
        return {};
    }

    std::string clockSet(const Command& c) {
        const services::DateTime t{c.clock.year,   c.clock.month,  c.clock.day, c.clock.hour,
                                   c.clock.minute, c.clock.second, 0,           0};
        if (!t.isValid()) return "clock set: the device clock holds the years 1 to 9999";
        manualClock(t).set(t);
        publishDeviceTime();
        return {};
    }

    std::string clockAdvance(const Command& c) {
        RunClock& clock = m_runner.session().clock();
        manualClock(clock.now()).advance(c.seconds);
        publishDeviceTime();
        return {};
    }

    std::string worldclock(const Command& c) {
        GameSession& session = m_runner.session();
        if (session.running()) {
            if (std::string error = ensureServer(); !error.empty()) return error;
            settle();  // a request under way gets the answer of the time it was asked in
        }
        std::string error;
        if (!service(error)) return "the world-clock service: " + error;
        if (c.kind == CommandKind::WorldclockUp) error = m_server->up();
        if (c.kind == CommandKind::WorldclockDown) error = m_server->down();
        if (c.kind == CommandKind::WorldclockAnswer) error = m_server->answer(c.text);
        return error.empty() ? error : "the world-clock service: " + error;
    }

    PathAnswer read(const Path& path) const {
        if (path.steps.size() != 2 || path.steps[1].isIndex || path.steps[1].name != "requests")
            return {{}, "unknown path '" + path.text + "' (worldclock has 'requests')"};
        return {rl::Value(static_cast<std::int64_t>(m_server ? m_server->requests() : 0)), {}};
    }

private:
    // The session's manual device clock, made at `start` if the system's is still in use.
    services::ManualDeviceClock& manualClock(const services::DateTime& start) {
        GameSession& session = m_runner.session();
        if (services::ManualDeviceClock* manual = session.clock().manual()) return *manual;
        auto manual = std::make_shared<services::ManualDeviceClock>(
            [&session] { return session.sessionSeconds(); }, start);
        session.clock().useManual(manual);
        return *manual;
    }

    // The service up (once per run) and the world conditions pointed at it, so that the next
    // launches use it; "" or why it did not start.
    std::string startService() {
        GameSession& session = m_runner.session();
        std::string error;
        if (!service(error)) return "the world-clock service did not start: " + error;
        if (!m_server->started()) {
            if (error = m_server->start(session.options().stateDir / "worldclock"); !error.empty())
                return "the world-clock service did not start: " + error;
        }
        session.world().worldClockUrl = m_server->url();
        session.world().worldClockCaBundle = m_server->caBundle();
        publishDeviceTime();
        return {};
    }

    // The same, and a running game pointed at it at once.
    std::string ensureServer() {
        if (std::string error = startService(); !error.empty()) return error;
        GameSession& session = m_runner.session();
        if (session.running()) {
            services::WorldClockSettings settings = session.platform().worldClockSettings();
            if (settings.url != m_server->url() || settings.caBundlePath != m_server->caBundle()) {
                settings.url = m_server->url();
                settings.caBundlePath = m_server->caBundle();
                session.platform().setWorldClockSettings(std::move(settings));
            }
        }
        return {};
    }

    // The game's first request of a run that started without the service: up it comes, and this
    // request and every later one go to it. (The client asking is kept: a new one would leave this
    // request out of settle().)
    void prepareRequest(services::WorldClockSettings& settings) {
        if (std::string error = startService(); !error.empty()) {
            Log::error(error);
            settings.url.clear();  // fails at once, as an unreachable service would
            return;
        }
        settings.url = m_server->url();
        settings.caBundlePath = m_server->caBundle();
    }

    // Before each frame: the answers to requests under way are in, so that a run does not depend
    // on how fast the machine plays frames; then the service learns the device's time.
    void beforeFrame() {
        settle();
        publishDeviceTime();
    }

    // Waits (real time) until the game's world-clock requests have ended; a request always ends
    // within the client's own time-outs, the bound only guards against a hung transfer.
    void settle() {
#ifdef __EMSCRIPTEN__
        // In a browser page the fetch answers only between the page's tasks, and a scenario runs
        // as one: nothing would arrive while waiting here.
        return;
#endif
        GameSession& session = m_runner.session();
        if (!session.running()) return;
        const auto* client = session.engine().service<services::WorldClockClient>();
        if (!client) return;
        const auto& s = client->settings();
        const auto bound =
            std::chrono::duration<double>(s.connectTimeoutSeconds + s.totalTimeoutSeconds + 2.0);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (client->inFlight() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }

    void publishDeviceTime() {
        if (m_server && m_server->started())
            m_server->setDeviceTime(m_runner.session().clock().now(), m_pattern);
    }

    ScenarioRunner& m_runner;
    // Made when first needed: it comes from the network module.
    WorldClockService* service(std::string& error) {
        if (!m_server) m_server = makeWorldClockService(error);
        return m_server.get();
    }

    std::shared_ptr<WorldClockService> m_server;
    std::string m_pattern = std::string(services::defaultWorldClockFormat);
};

}  // namespace

void addClockCommands(ScenarioRunner& runner) { addClockCommands(runner, nullptr); }

void addClockCommands(ScenarioRunner& runner, std::shared_ptr<WorldClockService> server) {
    auto world = std::make_shared<ClockWorld>(runner, std::move(server));
    runner.addCommand(CommandKind::Launch,
                      [world](const Command&) { return world->launch(LaunchKind::Launch); });
    runner.addCommand(CommandKind::Relaunch,
                      [world](const Command&) { return world->launch(LaunchKind::Relaunch); });
    runner.addCommand(CommandKind::RelaunchCrash,
                      [world](const Command&) { return world->launch(LaunchKind::Crash); });
    runner.addCommand(CommandKind::ClockSet, [world](const Command& c) { return world->clockSet(c); });
    runner.addCommand(CommandKind::ClockAdvance,
                      [world](const Command& c) { return world->clockAdvance(c); });
    for (CommandKind kind :
         {CommandKind::WorldclockUp, CommandKind::WorldclockDown, CommandKind::WorldclockAnswer})
        runner.addCommand(kind, [world](const Command& c) { return world->worldclock(c); });
    runner.addPathRoot("worldclock", [world](const Path& path) { return world->read(path); });
}

}  // namespace rl::app::scenario
