// Every level driven by the built-in driver and recorded, then replayed from the saved file in a
// fresh launch: the vehicle is where it was at every 50th step, and it finishes on the same step with
// the same clock.

#include "app/support/played_game.h"
#include "game/level/game_manager.h"
#include "game/replay/replay_codec.h"
#include "game/replay/run_recorder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rl::app::test {
namespace {

// Compared with == and no tolerance added here, because a replay has to land on the recorded
// numbers themselves, not near them.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};

// What one run showed, filled by samplePoses during the run and by the test after it. A finishStep
// of -1 means no finish was noted.
struct RunSeen {
    std::map<std::uint32_t, Pose> poses;  // by steps run, every 50th
    std::int32_t finishStep = -1;
    float clock = 0.0f;
};

// Notes the player vehicle's pose at the start of each frame that follows a 50th step.
void samplePoses(GameSession& session, RunSeen& seen) {
    // The hook keeps a reference to seen, so the RunSeen must outlive every frame this engine
    // still runs.
    Engine* engine = &session.engine();
    engine->addFrameStartHook([engine, &seen] {
        const RunRecorder* recorder = RunRecorder::instance.get();
        auto* registry = vehicle::VehicleRegistry::of(*engine);
        const vehicle::VehicleController* car = registry ? registry->playerVehicle() : nullptr;
        // Step 0 counts as a multiple of 50. A frame that goes from step 49 to 51 leaves no sample
        // for 50.
        if (!recorder || !car || recorder->stepsDone() % 50 != 0) return;
        // Several frames can start on the same step count; emplace keeps the first pose and
        // ignores the later ones.
        seen.poses.emplace(recorder->stepsDone(),
                           Pose{car->gameObject().position(), car->gameObject().rotation()});
    });
}

// Gives the position alone, to six decimals, so two poses that differ only in rotation print the
// same text.
std::string describe(const Pose& p) {
    return "(" + std::to_string(p.position.x) + ", " + std::to_string(p.position.y) + ", " +
           std::to_string(p.position.z) + ")";
}

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, ReplayDrivesTheRecordedRun) {
    const int level = GetParam();
    ScratchFolder root;
    PlayedGame game(root.path());
    ASSERT_EQ(game.play("set prefs.str.instruction \"completed\"\nset prefs.int.UNLOCKLEVELS 19\nlaunch\n"),
              0)
        << game.output();
    RunSeen driven;
    // Hooked in after the launch but before the level is entered, so sampling covers the drive
    // from its start.
    samplePoses(game.session(), driven);
    ASSERT_EQ(game.play("set MainMenu.levelSelected " + std::to_string(level) +
                        "\ngoto GamePlay\n"
                        "call GameManager.allFunctions skipbuttonlvloverview\n"
                        "click GameManager.enigneonbtn\n"
                        "autopilot on\n"
                        "until GameManager.gamePlayPanels[2].active == true within 900\n"
                        "autopilot off\n"
                        "replay save \"run.rlreplay\"\n"),
              0)
        << game.output();
    // Read before the relaunch below, since both values come from statics.
    driven.finishStep = RunRecorder::instance->finishStepSeen();
    driven.clock = GameManager::levelTotaltimer;
    // Needed by the loop at the end: -1 cast to unsigned is 4294967295, and the cut-off at the
    // finish would never apply. Two runs that both failed to finish would also compare as equal.
    ASSERT_GE(driven.finishStep, 0);

    auto file = game::readReplayFile(game.prefsDir() / "run.rlreplay");
    ASSERT_TRUE(std::holds_alternative<game::RunRecording>(file)) << std::get<std::string>(file);
    // Refers into the variant, so file has to stay alive while kept is used.
    const game::RunRecording& kept = std::get<game::RunRecording>(file);
    EXPECT_EQ(kept.level, level);
    EXPECT_EQ(kept.finishStep, driven.finishStep);
    EXPECT_EQ(kept.seconds, driven.clock);

    // A new process: statics, scenes and the fixed-step clock all start afresh.
    ASSERT_EQ(game.play("relaunch\n"), 0) << game.output();
    // A second RunSeen is essential: emplace never replaces a pose, so filling driven again would
    // compare the first run with itself.
    RunSeen replayed;
    samplePoses(game.session(), replayed);
    // The autopilot is not switched on here; the vehicle's input has to come from the saved file.
    ASSERT_EQ(game.play("replay play \"run.rlreplay\"\n"
                        "expect RunRecorder.replaying == true\n"
                        "until GameManager.gamePlayPanels[2].active == true within 900\n"
                        "expect RunRecorder.replayDone == true\n"),
              0)
        << game.output();
    replayed.finishStep = RunRecorder::instance->finishStepSeen();
    replayed.clock = GameManager::levelTotaltimer;

    EXPECT_EQ(replayed.finishStep, driven.finishStep);
    EXPECT_EQ(replayed.clock, driven.clock);
    // Guards against a comparison that passes because almost nothing was sampled: at least 11
    // poses are required.
    ASSERT_GT(driven.poses.size(), 10u);
    for (const auto& [step, pose] : driven.poses) {
        // The map is ordered by step, so the first one past the finish ends the loop. With a
        // finish at step 1234, the pose at 1200 is compared and the one at 1250 is not.
        if (step > static_cast<std::uint32_t>(driven.finishStep)) break;
        auto it = replayed.poses.find(step);
        // ASSERT rather than EXPECT, as the iterator is dereferenced next. Stopping at the first
        // mismatch also names the earliest sampled step where the runs part.
        ASSERT_NE(it, replayed.poses.end()) << "no pose at step " << step;
        ASSERT_EQ(it->second, pose) << "level " << level << " step " << step << ": replayed at "
                                    << describe(it->second) << ", driven at " << describe(pose);
    }
}

// The end of Range is exclusive, so the levels are 0 to 19.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelReplay, ::testing::Range(0, 20));

}  // namespace
}  // namespace rl::app::test

namespace rl::app::test {
namespace {

// The "ghost" setting off: a level with a record is raced alone.
TEST(GhostSetting, OffLeavesTheRecordWithoutAGhost) {
    ScratchFolder root;
    std::filesystem::create_directories(root.path() / "config");
    // The settings file is written before PlayedGame is made, so that it is already in place at
    // launch.
    writeBytes(root.path() / "config" / "settings.json", "{\"ghost\": false}\n");
    PlayedGame game(root.path());
    // The first run has to set a record, or there would be nothing to race. After the restart the
    // visible record label shows that the record was kept, which leaves the setting as the reason
    // no ghost is racing.
    ASSERT_EQ(
        game.play("set prefs.str.instruction \"completed\"\nlaunch\ngoto GamePlay\n"
                  "call GameManager.allFunctions skipbuttonlvloverview\nclick GameManager.enigneonbtn\n"
                  "autopilot on\nuntil GameManager.gamePlayPanels[2].active == true within 900\n"
                  "autopilot off\nframes 1\nexpect RunRecorder.newRecord == true\n"
                  "call GameManager.allFunctions restartbtn\nuntil scene.name == \"GamePlay\" within 5\n"
                  "frames 2\nexpect RunRecorder.overviewRecordLabel.active == true\n"
                  "expect GhostCar.racing == false\n"),
        0)
        << game.output();
}

}  // namespace
}  // namespace rl::app::test
