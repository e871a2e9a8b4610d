#pragma once
// The level's recording of the run, or its replay. Recording, it keeps the controls the player
// vehicle's body gets at every fixed step and the commands that change the run (the overview left,
// the engine button, respawns, the pause panel, the finish); replaying, it gives the body the recorded
// controls in their place and gives the same commands at the same step, so the same engine drives the
// same run. It is the first behaviour of the level scene, so that a command it gives reaches the level
// controller in the same frame as the player's did.

#include "game/replay/run_recording.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text_label.h"
#include "platform/vehicle/step_tap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class RunRecorder : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // ---- process-wide ----
    static rl::Handle<RunRecorder> instance;
    // The run the next level scene replays instead of recording (set before loading it).
    static std::optional<game::RunRecording> replayNext;
    // The next replay is watched by the player: the level is left to the menu once the run is over
    // (before the finish pays anything), and the slow-motion button shows.
    static bool watchNext;
    // The vehicle chosen before a watched replay (it drives the recorded one): chosen again after it.
    static std::int32_t carBeforeWatch;
    // The last run driven or replayed, kept when its level is left (finished or not).
    static std::optional<game::RunRecording> lastRun;
    // The level's last finished run beat its record (or set the first): by this many seconds (0 first).
    static bool newRecord;
    static float recordGain;
    static void resetStatics();

    // Set in the scene: the record line of the win panel and of the overview (hidden while empty).
    rl::Handle<rl::TextLabel> winRecordLabel;
    rl::Handle<rl::TextLabel> overviewRecordLabel;
    rl::Handle<rl::Button> watchReplayButton;   // the win panel's "Watch replay"
    rl::Handle<rl::Button> slowMotionButton;    // on the HUD while a replay is watched
    rl::Handle<rl::Button> exportReplayButton;  // the win panel's "Export replay"
    rl::Handle<rl::TextLabel> exportNote;       // where the exported file went, or why it did not
    rl::Handle<rl::TextLabel> replayBadge;      // "Replay" on the HUD while one is watched
    // The HUD's driving controls and its respawn and engine buttons: hidden while a replay is
    // watched, where a press would only take the vehicle off its recorded run.
    std::vector<rl::Handle<rl::GameObject>> drivingOnly;
    rl::Handle<rl::Behaviour> drivingControls;  // their behaviour, which rests meanwhile

    // Writes the run just driven as a replay file to share, in the data folder's replays/.
    void exportReplay();

    // Watches the run just driven (the win panel's button).
    void watchReplay();
    // A watched replay at a quarter of the speed, or back at full speed.
    void toggleSlowMotion();
    bool watching() const { return m_watching; }
    static constexpr float slowMotionScale = 0.25f;
    // Steps a watched replay goes on after the finish before it leaves (the finish pays at 4.8 s).
    static constexpr std::uint32_t watchStepsAfterFinish = 120;

    bool replaying() const { return m_replaying; }
    // Every recorded step has been given to the body.
    bool replayDone() const { return m_replaying && m_stepsDone >= m_run.steps.size(); }
    // The run so far (recording), or the one replayed.
    const game::RunRecording& run() const { return m_run; }
    // The run to keep now: what the level shows since the last frame taken in first (a result panel
    // that just showed ends it).
    const game::RunRecording& runToKeep();
    // The finish step this scene saw (-1: not yet); a replay that holds sees the recorded one.
    std::int32_t finishStepSeen() const { return m_finishSeen; }
    std::uint32_t stepsDone() const { return m_stepsDone; }
    // Recording: the vehicle's pose every ghostStepInterval steps (x, y, z, then the rotation's x, y,
    // z, w), kept with a record for its ghost.
    static constexpr std::uint32_t ghostStepInterval = 5;
    const std::vector<float>& ghostTrack() const { return m_ghostTrack; }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void update() override;

private:
    struct Tap : rl::vehicle::StepTap {
        RunRecorder* owner = nullptr;
        void onStep(rl::vehicle::VehicleController& vehicle, rl::vehicle::StepControls& controls) override {
            owner->step(vehicle, controls);
        }
    };
    void step(rl::vehicle::VehicleController& vehicle, rl::vehicle::StepControls& controls);
    std::uint32_t frameNow() const;
    void note(game::RunEventKind kind);
    void watchTheLevel();  // recording: notes what the player did since the last frame
    void giveDueCommands(bool inStep);
    void give(const game::RunEvent& event);
    void closeRun();
    void keepIfBest();  // the win: offered to the records file, the win panel told
    void showOverviewRecord();
    void watchFrame();

    Tap m_tap;
    game::RunRecording m_run;
    bool m_replaying = false;
    bool m_recording = true;
    bool m_watching = false;
    bool m_slow = false;
    bool m_leaving = false;  // false once the run is over (a result panel showed)
    std::uint32_t m_stepsDone = 0;
    std::int64_t m_firstFrame = 0;
    std::size_t m_nextEvent = 0;  // replaying: the next recorded command to give
    std::int32_t m_finishSeen = -1;
    // What the level showed at the last look.
    bool m_hudSeen = false, m_clockSeen = false, m_pauseSeen = false, m_finishShown = false,
         m_failSeen = false;
    int m_livesSeen = -1;
    rl::Vec3 m_respawnPointSeen{0.0f};
    std::vector<float> m_ghostTrack;
};
