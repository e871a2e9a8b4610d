#pragma once
// The real game in this test's process, on folders of the test's own: a game session with every
// scenario command, played from scenario text in as many parts as a test needs, so that the test
// can damage, fill or lock the disk between two parts.

#include "app/game_session.h"
#include "app/scenario/scenario_runner.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace rl::app::scenario {
class WorldClockServer;
}

namespace rl::app::test {

// The shared scratch folder, by the name these tests know it.
using ScratchFolder = rl::test::TempDir;

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

class PlayedGame {
public:
    // The store in ROOT/prefs, settings and log beside it. With SERVER, the world-clock service of
    // the scenario commands is that one (a test can make it slow). ASINAPLAYERSWINDOW: the game
    // answers faults as a player's window does (a level that cannot load returns to the map).
    explicit PlayedGame(const std::filesystem::path& root,
                        std::shared_ptr<scenario::WorldClockServer> server = nullptr,
                        bool asInAPlayersWindow = false);
    ~PlayedGame();

    // Plays scenario TEXT from where the last part left the game; its exit status.
    int play(const std::string& text);
    // What every part printed so far.
    std::string output() const { return m_out.str(); }
    GameSession& session() { return *m_session; }
    std::filesystem::path prefsDir() const { return m_root / "prefs"; }
    // The store notice the loading screen shows; "" when it shows none or is not the scene now.
    std::string loadingNotice();

private:
    std::filesystem::path m_root;
    std::ostringstream m_out;
    std::unique_ptr<GameSession> m_session;
    std::unique_ptr<scenario::ScenarioRunner> m_runner;
};

// Log lines since the last launch that contain TEXT.
int logLinesWith(const std::string& text);

}  // namespace rl::app::test
