/*
 * Records a level run step by step, or plays one back, and keeps the best. awake chooses the mode:
 * a run waiting in replayNext is replayed, otherwise a new one is recorded. step sees the
 * vehicle's controls and either stores them or replaces them with the recorded ones, while update
 * notes the level's events or gives the recorded ones back. m_stepsDone is the clock that both
 * sides share. When the win panel or a failure ends a recording, closeRun copies it to lastRun,
 * and a win is also offered to the record store. The statics carry a run across scene loads.
 */
#include "game/replay/run_recorder.h"

#include "game/level/game_manager.h"
#include "game/level/level_reward_count.h"
#include "game/level/vehicle_spawner.h"
#include "game/menu/main_menu.h"
#include "game/replay/record_text.h"
#include "game/replay/replay_codec.h"
#include "game/replay/replay_start.h"
#include "game/state/game_rules.h"
#include "game/state/saved_keys.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/store/best_runs.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"

#include <ctime>
#include <filesystem>
#include <string>

using game::RunEvent;
using game::RunEventKind;

rl::Handle<RunRecorder> RunRecorder::instance = {};
std::optional<game::RunRecording> RunRecorder::replayNext;
std::optional<game::RunRecording> RunRecorder::lastRun;
bool RunRecorder::watchNext = false;
// The vehicle chosen before a watched replay; -1 when none is held.
std::int32_t RunRecorder::carBeforeWatch = -1;
bool RunRecorder::newRecord = false;
float RunRecorder::recordGain = 0.0f;

void RunRecorder::resetStatics() {
    instance = {};
    newRecord = false;
    recordGain = 0.0f;
    replayNext.reset();
    lastRun.reset();
    watchNext = false;
}

const rl::ClassInfo& RunRecorder::classInfo() {
    using R = RunRecorder;
    static const rl::ClassInfo info =
        rl::ClassBuilder<R>("RunRecorder", &rl::Behaviour::classInfo())
            .property("replaying", [](R& r) { return rl::Value(r.replaying()); })
            .property("replayDone", [](R& r) { return rl::Value(r.replayDone()); })
            .property("steps", [](R& r) { return rl::Value(static_cast<std::int64_t>(r.m_stepsDone)); })
            .property("recordedSteps",
                      [](R& r) { return rl::Value(static_cast<std::int64_t>(r.m_run.steps.size())); })
            .property("finishStep", [](R& r) { return rl::Value(static_cast<std::int64_t>(r.m_finishSeen)); })
            .property("recordedFinishStep",
                      [](R& r) { return rl::Value(static_cast<std::int64_t>(r.m_run.finishStep)); })
            .field("winRecordLabel", &R::winRecordLabel)
            .field("overviewRecordLabel", &R::overviewRecordLabel)
            .field("watchReplayButton", &R::watchReplayButton)
            .field("slowMotionButton", &R::slowMotionButton)
            .field("exportReplayButton", &R::exportReplayButton)
            .field("exportNote", &R::exportNote)
            .field("replayBadge", &R::replayBadge)
            .op("exportReplay", &R::exportReplay)
            .property("watching", [](R& r) { return rl::Value(r.watching()); })
            .op("watchReplay", &R::watchReplay)
            .op("toggleSlowMotion", &R::toggleSlowMotion)
            .staticField("newRecord", &R::newRecord)
            .staticField("recordGain", &R::recordGain)
            .resetStatics(&R::resetStatics)
            .build();
    return info;
}

namespace {

int chosenPaint(rl::Engine& engine, int vehicle) {
    // Only the first three vehicles take paint; "colorN" names the chosen one.
    if (vehicle > 2) return -1;
    // The keys count vehicles from 1. "color7" gives paint 7; "color12" is past the last paint and
    // gives -1, as does a text without a number, for which stoi throws.
    const std::string value = engine.prefs().getString(game::keys::colorJeep(vehicle + 1));
    if (value.rfind("color", 0) != 0) return -1;
    try {
        const int paint = std::stoi(value.substr(5));
        return paint >= 0 && paint < 12 ? paint : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// An empty text hides the label, which is how callers clear it.
void show(const rl::Handle<rl::TextLabel>& label, const std::string& text) {
    if (rl::TextLabel* l = label.get()) {
        l->text = text;
        l->gameObject().setActive(!text.empty());
    }
}

}  // namespace

// Sets the HUD to its opening state; it relies on awake having set m_watching and m_replaying. The
// watch and export buttons stay hidden until update sees the win panel.
void RunRecorder::start() {
    show(winRecordLabel, "");
    showOverviewRecord();
    if (rl::Button* b = watchReplayButton.get()) b->gameObject().setActive(false);
    if (rl::Button* b = exportReplayButton.get()) b->gameObject().setActive(false);
    show(exportNote, "");
    show(replayBadge, m_watching ? "Replay" : "");
    if (rl::Button* b = slowMotionButton.get()) {
        b->caption = "Slow motion";
        b->gameObject().setActive(m_watching);
    }
}

void RunRecorder::watchReplay() {
    if (m_replaying || m_run.steps.empty()) return;
    // startReplay takes the run by value, so m_run stays whole here and onDestroy can still keep
    // it as lastRun.
    game::startReplay(engine(), runToKeep(), true);
}

void RunRecorder::exportReplay() {
    if (m_replaying || m_run.steps.empty()) return;
    const game::RunRecording& run = runToKeep();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = engine().prefs().folder() / "replays";
    std::error_code ec;
    // A failure is not tested here: without the folder the write below fails and reports it.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file =
        folder / ("level" + std::to_string(run.level + 1) + "-" + stamp + ".rlreplay");
    const std::string error = game::writeReplayFile(file, run);
    if (!error.empty()) rl::Log::error(error);
    show(exportNote, error.empty() ? "Saved to " + file.string() : "The replay could not be saved");
}

void RunRecorder::toggleSlowMotion() {
    if (!m_watching) return;
    m_slow = !m_slow;
    engine().setTimeScale(m_slow ? slowMotionScale : game::TimeScaleNormal);
    // The caption names what the next press does, not the present speed.
    if (rl::Button* b = slowMotionButton.get()) b->caption = m_slow ? "Normal speed" : "Slow motion";
}

// A watched replay: over once the finish is well behind it, or its steps are all given (a run that
// failed); then back to the menu, at full speed.
void RunRecorder::watchFrame() {
    // The scene asked for below loads only at the end of the frame, so this keeps a later call
    // from asking again.
    if (m_leaving) return;
    const bool finishedLongAgo =
        m_finishSeen >= 0 && m_stepsDone >= static_cast<std::uint32_t>(m_finishSeen) + watchStepsAfterFinish;
    if (!finishedLongAgo && !replayDone()) return;
    m_leaving = true;
    engine().setTimeScale(game::TimeScaleNormal);
    engine().loadScene(game::MainMenuSceneName);
}

void RunRecorder::showOverviewRecord() {
    const rl::BestRuns* records = engine().service<rl::BestRuns>();
    const rl::BestRun* best = records ? records->best(m_run.level) : nullptr;
    if (m_replaying)
        show(overviewRecordLabel, "Replay of a " + game::recordTimeText(m_run.seconds) + " run");
    else
        show(overviewRecordLabel, best ? "Best " + game::recordTimeText(best->seconds) + " - beat it!" : "");
}

// Offers the finished run to the record store and words the win panel's line. The run's time,
// stars and coins must be set beforehand, since they are copied and encoded here.
void RunRecorder::keepIfBest() {
    newRecord = false;
    recordGain = 0.0f;
    rl::BestRuns* records = engine().service<rl::BestRuns>();
    if (!records) return;
    const rl::BestRun* old = records->best(m_run.level);
    const bool hadOne = old != nullptr;
    // Taken by value before the offer, so nothing is read through old once the store may have
    // changed.
    const float before = hadOne ? old->seconds : 0.0f;
    rl::BestRun run{m_run.level, m_run.seconds, m_run.stars, m_run.coins, today(), game::encodeReplay(m_run),
                    m_ghostTrack};
    newRecord = records->offer(run);
    // A first record has nothing to be compared with, so its gain stays 0.
    if (newRecord && hadOne) recordGain = before - m_run.seconds;
    show(winRecordLabel, game::winRecordText(newRecord, hadOne, m_run.seconds, before));
}

void RunRecorder::awake() {
    instance = this;
    // The tap is registered as a service and leads back to this object through owner, so onDestroy
    // has to take it out again.
    m_tap.owner = this;
    engine().setService<rl::vehicle::StepTap>(&m_tap);
    // Frames count from here, so the recorded numbers do not depend on how long the game ran
    // before the level.
    m_firstFrame = engine().time().frameCount;
    if (replayNext) {
        m_run = std::move(*replayNext);
        // Emptied at once, or the next level scene would replay as well. watchNext is cleared for
        // the same reason.
        replayNext.reset();
        m_replaying = true;
        m_recording = false;
        m_watching = watchNext;
        watchNext = false;
        // Steps then fall at the same point between frames as they did when the run was recorded.
        engine().setFixedStepPhase(m_run.stepPhase);
    } else {
        m_run.stepPhase = engine().fixedStepPhase();
        m_run.level = MainMenu::levelSelected;
        m_run.vehicle = MainMenu::carSelected;
        m_run.paint = chosenPaint(engine(), m_run.vehicle);
        m_run.seed = engine().random().seed();
    }
}

void RunRecorder::onDestroy() {
    // However the watched replay is left (its end, the pause panel's home), the player's vehicle is
    // the chosen one again before the next scene is built.
    if (m_watching && carBeforeWatch >= 0) MainMenu::carSelected = carBeforeWatch;
    if (m_watching) carBeforeWatch = -1;
    // Only our own tap is withdrawn; if another recorder has registered its own since, that one
    // stays.
    if (engine().service<rl::vehicle::StepTap>() == &m_tap)
        engine().setService<rl::vehicle::StepTap>(nullptr);
    closeRun();
}

void RunRecorder::closeRun() {
    // A recording without a single step does not replace the last run.
    if (m_replaying || !m_run.steps.empty()) lastRun = m_run;
}

std::uint32_t RunRecorder::frameNow() const {
    return static_cast<std::uint32_t>(engine().time().frameCount - m_firstFrame);
}

void RunRecorder::note(RunEventKind kind) {
    // A replay file holds so many at most: a run past them is no longer kept.
    if (m_recording && m_run.events.size() >= game::kMaxReplayEvents) m_recording = false;
    // m_stepsDone is the number of steps done, so the event belongs before the step of that index;
    // giveDueCommands reads it that way.
    if (m_recording) m_run.events.push_back(RunEvent{kind, m_stepsDone, frameNow()});
}

void RunRecorder::update() {
    if (m_replaying) {
        giveDueCommands(false);
        // Taken after the commands, so give compares the lives with those of the frame before: a
        // fall that has already cost one is not answered with a second respawn.
        m_livesSeen = GameManager::starsLifeCounter;
        if (m_watching) {
            // The controls' own behaviour would show its buttons again for the layout: it rests
            // too (the recording gives the vehicle its input).
            if (drivingControls && drivingControls->enabled()) drivingControls->setEnabled(false);
            // Looked at each frame, so an object that something else has switched on again goes
            // off again.
            for (const auto& h : drivingOnly)
                if (rl::GameObject* o = h.get(); o && o->activeSelf()) o->setActive(false);
            watchFrame();
        }
    } else {
        watchTheLevel();
        // The run just driven can be watched from its win panel.
        if (rl::Button* b = watchReplayButton.get()) {
            const GameManager* gm = GameManager::instance.get();
            // A run without steps has nothing to replay, so its buttons stay hidden even on the
            // win panel.
            const bool shown = gm && gm->panelShown(GameManager::CompletePanel) && !m_run.steps.empty();
            if (b->gameObject().activeSelf() != shown) b->gameObject().setActive(shown);
            if (rl::Button* e = exportReplayButton.get(); e && e->gameObject().activeSelf() != shown)
                e->gameObject().setActive(shown);
        }
    }
}

// Looks at the level once more before handing the run out: if the win panel has come up since the
// last update, the time, coins and stars are filled in first.
const game::RunRecording& RunRecorder::runToKeep() {
    if (!m_replaying) watchTheLevel();
    return m_run;
}

// Turns the level's state into events by comparing it with what was seen the last time, so each
// change is noted once and not once a frame.
void RunRecorder::watchTheLevel() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !m_recording) return;
    const bool hud = gm->panelShown(GameManager::HudPanel);
    if (hud && !m_hudSeen) note(RunEventKind::OverviewLeft);
    // Stays set once the HUD has been seen, so OverviewLeft is noted once. The clock and pause
    // flags follow the state, so a second pause is a second event.
    m_hudSeen = m_hudSeen || hud;
    if (gm->clockRunning() && !m_clockSeen) note(RunEventKind::EngineOn);
    m_clockSeen = gm->clockRunning();
    const bool paused = gm->panelShown(GameManager::PausePanel);
    if (paused && !m_pauseSeen) note(RunEventKind::Pause);
    m_pauseSeen = paused;
    // A passed gate shows as a move of the respawn point.
    if (gm->newSavedPosition != m_respawnPointSeen) {
        m_respawnPointSeen = gm->newSavedPosition;
        note(RunEventKind::Checkpoint);
    }
    // m_livesSeen is negative until the first look, so the opening count is not taken for a loss.
    if (m_livesSeen >= 0 && GameManager::starsLifeCounter < m_livesSeen) note(RunEventKind::Respawn);
    m_livesSeen = GameManager::starsLifeCounter;

    const bool failed = gm->panelShown(GameManager::FailedPanel) ||
                        gm->panelShown(GameManager::OutOfLivesPanel) ||
                        gm->panelShown(GameManager::OutOfFuelPanel);
    if (failed && !m_failSeen) {
        // Noted before recording stops, since note drops whatever comes after.
        note(RunEventKind::Failed);
        m_recording = false;
        closeRun();
    }
    m_failSeen = failed;
    if (gm->panelShown(GameManager::CompletePanel) && m_run.finished()) {
        // The win panel: the run is over, with the clock and the coins it shows.
        m_run.seconds = GameManager::levelTotaltimer;
        m_run.coins = GameManager::levelsCoinsCounter;
        m_run.stars = LevelRewardCount::starsFor(m_run.level, m_run.seconds);
        // Recording ends here, so the early return at the top keeps later calls from offering the
        // same win twice. The figures above are set first because closeRun and keepIfBest copy
        // them.
        m_recording = false;
        closeRun();
        keepIfBest();
    }
}

// Gives the recorded events in order and stops at the first that is not due. An event at step 120,
// frame 150 waits between frames for both; if step 120 is about to run before frame 150 comes, it
// is given inside that step.
void RunRecorder::giveDueCommands(bool inStep) {
    while (m_nextEvent < m_run.events.size()) {
        const RunEvent& e = m_run.events[m_nextEvent];
        // Between frames at the recorded frame, as the player gave it; inside the step at the
        // latest, when the frames fall differently (another frame rate).
        const bool due = inStep ? e.step <= m_stepsDone : e.step <= m_stepsDone && e.frame <= frameNow();
        if (!due) return;
        // Moved on before the event is given, so one that cannot be carried out is skipped and not
        // tried forever.
        ++m_nextEvent;
        give(e);
    }
}

void RunRecorder::give(const RunEvent& event) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    switch (event.kind) {
        case RunEventKind::OverviewLeft:
            // Acts only while the overview still shows; the engine case below likewise does
            // nothing if the clock already runs.
            if (gm->panelShown(GameManager::OverviewPanel)) gm->allFunctions("skipbuttonlvloverview");
            break;
        case RunEventKind::EngineOn:
            if (!gm->clockRunning()) gm->SelectVehicle();
            break;
        case RunEventKind::Respawn:
            // A respawn the player asked for (the HUD's button); a fall's own respawn comes by itself.
            if (m_livesSeen < 0 || GameManager::starsLifeCounter < m_livesSeen) break;
            if (VehicleSpawner* spawner = VehicleSpawner::instance.get()) spawner->Spawn();
            break;
        default:
            break;  // the pause, the finish and a failure change nothing the steps do not
    }
}

// controls goes both ways: it comes in with what the player gave and leaves with what this step is
// to use.
void RunRecorder::step(rl::vehicle::VehicleController& vehicle, rl::vehicle::StepControls& controls) {
    GameManager* gm = GameManager::instance.get();
    // Through the arch in the step before: the finish sequence has begun.
    if (m_finishSeen < 0 && gm && gm->stopgameplaybtnspressingsObj &&
        gm->stopgameplaybtnspressingsObj->activeSelf()) {
        // The index of the step about to run. It is noted in a replay as well, where watchFrame
        // measures the end from it.
        m_finishSeen = static_cast<std::int32_t>(m_stepsDone);
        if (m_recording) {
            m_run.finishStep = m_finishSeen;
            note(RunEventKind::Finish);
        }
    }
    if (m_replaying) {
        // Before the controls are set, as the events were noted ahead of the step with their
        // number.
        giveDueCommands(true);
        if (m_stepsDone < m_run.steps.size()) {
            controls = game::controlsOf(m_run.steps[m_stepsDone]);
            // The pedals the replay holds are the vehicle's own input (its fuel burns with them).
            vehicle.setInput(controls.input);
        } else {
            // Past its last step the recording holds nothing, so the vehicle gets default controls
            // and not the player's.
            controls = rl::vehicle::StepControls{};
        }
    } else if (m_recording && m_run.steps.size() >= game::kMaxReplaySteps) {
        m_recording = false;  // an hour in the level: longer than a replay file holds
    } else if (m_recording) {
        // The body drives what is kept, to the last bit: a replay of it then drives the same.
        if (m_stepsDone % ghostStepInterval == 0) {
            // The pose before the step: the first at step 0, the next at ghostStepInterval. Pose k
            // thus belongs to step k * ghostStepInterval, which GhostCar::place divides back.
            const rl::Vec3 p = vehicle.gameObject().position();
            const rl::Quat q = vehicle.gameObject().rotation();
            m_ghostTrack.insert(m_ghostTrack.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        const game::RecordedStep kept = game::quantize(controls);
        controls = game::controlsOf(kept);
        m_run.steps.push_back(kept);
    }
    // Counts in each mode, even once recording has stopped, and last, because the code above uses
    // it as the index of the current step.
    ++m_stepsDone;
}
