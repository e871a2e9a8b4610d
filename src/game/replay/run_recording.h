#pragma once
// One run of a level as the replay keeps it: the level, the vehicle and its paint, the seed, the
// controls the vehicle's body was given at every fixed step (quantized, so that a recorded run drives
// exactly what is kept), and the player's commands that changed the run, at the step and frame they
// came. Replaying the steps through the same engine drives the same run.

#include "platform/vehicle/step_tap.h"

#include <cstdint>
#include <vector>

namespace game {

// The controls of one step as kept: pedals in 1/255, steering in 1/1023 of full lock.
struct RecordedStep {
    std::uint8_t throttle = 0;
    std::uint8_t brake = 0;
    std::int16_t steer = 0;  // -1023 (full left) .. 1023 (full right)
    bool handbrake = false;
    bool boost = false;
    bool engine = false;  // the engine drives the wheels

    bool operator==(const RecordedStep&) const = default;
};

inline constexpr int kSteerSteps = 1023;

RecordedStep quantize(const rl::vehicle::StepControls& controls);
rl::vehicle::StepControls controlsOf(const RecordedStep& step);

// What the player did that changes the run (or tells its story), between two steps.
enum class RunEventKind : std::uint8_t {
    OverviewLeft = 1,  // the overview flight skipped: the HUD shows
    EngineOn = 2,      // the engine button: control, engine start, the clock
    Respawn = 3,       // back at the last checkpoint (a life spent)
    Pause = 4,         // the pause panel opened
    Finish = 5,        // through the finish arch
    Failed = 6,        // a fail panel showed (fall, lives or fuel)
    Checkpoint = 7,    // through a checkpoint gate (the respawn point moved on)
};
inline constexpr std::uint8_t kLastEventKind = 7;

struct RunEvent {
    RunEventKind kind = RunEventKind::OverviewLeft;
    std::uint32_t step = 0;   // steps run before it
    std::uint32_t frame = 0;  // frames since the level's first, when it came
    bool operator==(const RunEvent&) const = default;
};

// The step of the k-th (0-based) event of a kind, or -1.
std::int64_t stepOfEvent(const std::vector<RunEvent>& events, RunEventKind kind, int k = 0);

struct RunRecording {
    int level = 0;    // 0-based
    int vehicle = 0;  // 0..4
    int paint = -1;   // the chosen paint, or -1 (none chosen / the vehicle takes none)
    std::uint64_t seed = 0;
    double stepPhase = 0.0;  // scaled seconds towards the first fixed step when the level loaded
    std::vector<RecordedStep> steps;
    std::vector<RunEvent> events;
    // The result; finishStep -1 while unfinished.
    std::int32_t finishStep = -1;
    float seconds = 0.0f;  // the level clock at the win panel
    int stars = 0;
    int coins = 0;

    bool finished() const { return finishStep >= 0; }
    bool operator==(const RunRecording&) const = default;
};

}  // namespace game
