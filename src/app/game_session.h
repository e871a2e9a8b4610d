#pragma once
// One run of the game process as the app and the scenario runner see it: launch (statics reset,
// store opened, the loading scene loaded and its first frame run), frames, and the two ways a
// process ends: a clean quit (store flushed) or a crash (nothing flushed).

#include "app/front_end.h"
#include "app/platform_services.h"
#include "app/run_clock.h"
#include "content/scenes/level_load_check.h"
#include "content/scenes/loading_scene.h"
#include "platform/engine/engine.h"
#include "platform/store/best_runs.h"
#include "platform/store/preference_store.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rl::app {

struct SessionOptions {
    std::filesystem::path prefsDir;   // the store's folder
    std::filesystem::path configDir;  // settings
    std::filesystem::path stateDir;   // log and analytics
    std::optional<std::uint64_t> seed;
    bool headless = true;
    bool throwawayStore = false;  // the store's folder is removed at the end: it never syncs
    // A player's window: a level that cannot be loaded returns to the level map with a message
    // (elsewhere the run ends with the error).
    bool levelErrorsReturnToMap = false;
};

class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();

    // Starts the game process. Returns false (with `lastError()`) if the store is held by another
    // running game; the game does not start then.
    bool launch();
    // The normal end: every scene torn down with its hooks, the store flushed and closed.
    void quit();
    // The process dies: no hook, no flush; what was committed must survive.
    void crash();
    bool running() const { return static_cast<bool>(m_engine); }

    void runFrame(double unscaledDelta);

    Engine& engine() { return *m_engine; }
    PlatformServices& platform() { return *m_platform; }
    // The world outside the game (ad fill, latency ...), kept across relaunches.
    WorldConditions& world() { return m_world; }
    RunClock& clock() { return m_clock; }
    // Real seconds the game has run across every launch of this session (the manual device
    // clock runs on with it).
    double sessionSeconds() const;
    // Open from the first use (a scenario may write it before launch) until quit or crash.
    PreferenceStore& store();
    const std::string& lastError() const { return m_lastError; }
    // What the player was told about the store at the last open (damaged, read-only...), if anything.
    const std::string& storeNotice() const { return m_storeNotice; }
    const SessionOptions& options() const { return m_options; }
    // The records file's folder from the next launch on; by default beside the store. A scenario on
    // a store of its own keeps them in its scratch folder, so the store's folder holds the store alone.
    void setRecordsFolder(std::filesystem::path folder) { m_recordsDir = std::move(folder); }
    // The window of a windowed run, attached to every launch from now on (null: none).
    void setFrontEnd(FrontEnd* frontEnd) { m_frontEnd = frontEnd; }
    FrontEnd* frontEnd() const { return m_frontEnd; }

private:
    bool openStore();

    SessionOptions m_options;
    PreferenceStore m_store;
    bool m_storeOpen = false;
    BestRuns m_records;  // the records file beside the store, open while the game runs
    std::filesystem::path m_recordsDir;
    WorldConditions m_world;
    RunClock m_clock;
    double m_secondsBeforeThisLaunch = 0.0;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<PlatformServices> m_platform;
    FrontEnd* m_frontEnd = nullptr;
    std::string m_lastError;
    std::string m_storeNotice;
    content::StoreNotice m_loadingNotice;  // what the loading screen of this launch shows
    content::LevelLoadFallback m_levelFallback;
};

}  // namespace rl::app
