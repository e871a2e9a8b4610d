/*
 * Plays scenario text against a real GameSession whose folders lie under one root, and reads back
 * what a test compares: output, files, the loading notice and captured log lines. The constructor
 * builds the session, then a runner on top of it that prints to m_out. Calls to play use the same
 * pair, so game state and output carry over from one part to the next.
 */
#include "app/support/played_game.h"

#include "app/net_module/world_clock_server.h"
#include "app/scenario/ads_commands.h"
#include "app/scenario/clock_commands.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_parser.h"
#include "app/scenario/service_paths.h"
#include "app/scenario/vehicle_commands.h"
#include "platform/engine/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text_label.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <variant>

namespace rl::app::test {

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

PlayedGame::PlayedGame(const std::filesystem::path& root, std::shared_ptr<scenario::WorldClockServer> server,
                       bool asInAPlayersWindow)
    : m_root(root) {
    SessionOptions options;
    options.levelErrorsReturnToMap = asInAPlayersWindow;
    options.prefsDir = root / "prefs";
    options.configDir = root / "config";
    options.stateDir = root / "state";
    options.seed = 1;
    m_session = std::make_unique<GameSession>(options);
    m_runner = std::make_unique<scenario::ScenarioRunner>(*m_session, m_out);
    // A given server needs the command sets added one by one, so that the clock commands receive
    // it.
    if (!server) {
        scenario::registerScenarioExtensions(*m_runner);
        return;
    }
    scenario::addAdsCommands(*m_runner);
    scenario::addClockCommands(*m_runner, std::move(server));
    scenario::addVehicleCommands(*m_runner);
    scenario::addServicePaths(*m_runner);
}

PlayedGame::~PlayedGame() {
    // The runner was built on the session, so it goes first.
    m_runner.reset();
    m_session.reset();
}

int PlayedGame::play(const std::string& text) {
    auto parsed = scenario::parseScenario(text, "test.scenario");
    if (auto* error = std::get_if<scenario::ParseError>(&parsed)) {
        m_out << error->toString() << '\n';
        // Text that does not parse runs nothing and returns 2, with the error in the output.
        return 2;
    }
    return m_runner->run(std::get<scenario::Script>(parsed));
}

std::string PlayedGame::loadingNotice() {
    if (!m_session->running()) return {};
    for (GameObject* o : m_session->engine().allObjects())
        if (o->name() == "StoreNotice")
            if (auto* label = o->getComponent<TextLabel>()) return label->text;
    return {};
}

int logLinesWith(const std::string& text) {
    int n = 0;
    for (const std::string& line : Log::captured()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace rl::app::test
