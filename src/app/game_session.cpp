#include "app/game_session.h"

#include "content/scenes/scene_list.h"
#include "game/game_classes.h"
#include "game/menu/player_notice.h"
#include "game/state/game_rules.h"
#include "game/state/shared_state.h"
#include "platform/engine/base/log.h"

#include <random>

namespace rl::app {
namespace {

// What the player reads over the game when a save fails; the log has the cause.
constexpr const char* kNotSavedNotice =
    "Your progress could not be saved right now; the game goes on and will keep trying.";

}  // namespace

GameSession::GameSession(SessionOptions options) : m_options(std::move(options)) {
    m_store.onFault = [this](const std::string& message) {
        Log::error(message);  // the detail, for the log
        if (m_engine) PlayerNotice::tell(*m_engine, kNotSavedNotice);
    };
}

GameSession::~GameSession() {
    if (running()) quit();
    m_store.close();
}

bool GameSession::openStore() {
    if (m_storeOpen) return true;
    m_store.setDurable(!m_options.throwawayStore);
    OpenReport report = m_store.open(m_options.prefsDir);
    if (report.status == OpenStatus::Locked) {
        m_lastError = report.message;
        return false;
    }
    m_storeOpen = true;
    m_storeNotice.clear();
    if (report.status == OpenStatus::RecoveredFromDamage || report.status == OpenStatus::MemoryOnly) {
        m_storeNotice = report.message;
        Log::error(report.message);
    }
    return true;
}

PreferenceStore& GameSession::store() {
    if (!openStore()) throw std::runtime_error(m_lastError);
    return m_store;
}

bool GameSession::launch() {
    if (running()) quit();
    Log::clearCapture();
    if (!openStore()) {
        Log::error(m_lastError);
        return false;
    }
    game::registerGameClasses();
    game::resetSharedState();
    const std::uint64_t seed = m_options.seed ? *m_options.seed : std::random_device{}();
    m_engine = std::make_unique<Engine>(seed);
    m_engine->setPreferenceStore(&m_store);
    if (const std::string note = m_records.open(m_recordsDir.empty() ? m_options.prefsDir : m_recordsDir);
        !note.empty())
        Log::error(note);
    m_engine->setService<BestRuns>(&m_records);
    // A window may stall; a frame never counts for more than a third of a second there.
    if (!m_options.headless) m_engine->setMaximumDeltaTime(1.0 / 3.0);
    m_platform = std::make_unique<PlatformServices>(*m_engine, m_options, m_world, m_clock);
    if (m_frontEnd) m_frontEnd->attach(*m_engine);
    m_loadingNotice.text = m_storeNotice;
    m_engine->setService<const content::StoreNotice>(&m_loadingNotice);
    if (m_options.levelErrorsReturnToMap)
        m_engine->setService<const content::LevelLoadFallback>(&m_levelFallback);
    content::registerScenes(*m_engine);
    m_engine->loadScene(game::LoadingSceneIndex);
    m_engine->runFrame(0.0);
    return true;
}

void GameSession::runFrame(double unscaledDelta) {
    if (m_engine) m_engine->runFrame(unscaledDelta);
}

double GameSession::sessionSeconds() const {
    return m_secondsBeforeThisLaunch + (m_engine ? m_engine->time().unscaledTime : 0.0);
}

void GameSession::quit() {
    if (m_engine) {
        if (m_frontEnd) m_frontEnd->detach();
        m_secondsBeforeThisLaunch += m_engine->time().unscaledTime;
        m_engine->shutdown();  // behaviours go first: they hold what the platform made
        m_platform.reset();
        m_engine.reset();
        m_records.close();
    }
    if (m_storeOpen) {
        m_store.flush();
        m_store.close();
        m_storeOpen = false;
    }
}

void GameSession::crash() {
    // No hooks run in a dead process: the engine's objects go without their destruction hooks'
    // side effects reaching the store, and the store is dropped as a killed process leaves it.
    if (m_storeOpen) {
        m_store.abandon();
        m_storeOpen = false;
    }
    if (m_engine) {
        if (m_frontEnd) m_frontEnd->detach();
        m_secondsBeforeThisLaunch += m_engine->time().unscaledTime;
        m_engine->abandon();
        m_platform.reset();
        m_engine.reset();
        m_records.close();
    }
}

}  // namespace rl::app
