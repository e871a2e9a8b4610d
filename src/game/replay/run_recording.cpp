/*
 * Turns a step's controls into small integers and back, and finds a recorded command by kind; a
 * step unpacked by controlsOf and quantized again comes out the same.
 */
#include "game/replay/run_recording.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

std::uint8_t pedal(float value) {
    // Clamping comes before the cast, so a pedal out of range cannot wrap in the byte: 1.2 is kept
    // as 255, and 0.5 gives 127.5, rounded to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RecordedStep quantize(const rl::vehicle::StepControls& controls) {
    RecordedStep step;
    step.throttle = pedal(controls.input.throttle);
    step.brake = pedal(controls.input.brake);
    step.steer = static_cast<std::int16_t>(
        std::lround(std::clamp(controls.input.steer, -1.0f, 1.0f) * static_cast<float>(kSteerSteps)));
    step.handbrake = controls.input.handbrake;
    step.boost = controls.input.boost;
    step.engine = controls.engineRunning;
    return step;
}

rl::vehicle::StepControls controlsOf(const RecordedStep& step) {
    rl::vehicle::StepControls controls;
    controls.input.throttle = static_cast<float>(step.throttle) / 255.0f;
    controls.input.brake = static_cast<float>(step.brake) / 255.0f;
    controls.input.steer = static_cast<float>(step.steer) / static_cast<float>(kSteerSteps);
    controls.input.handbrake = step.handbrake;
    controls.input.boost = step.boost;
    controls.engineRunning = step.engine;
    return controls;
}

std::int64_t stepOfEvent(const std::vector<RunEvent>& events, RunEventKind kind, int k) {
    // k counts down on matching events only, in list order: with k = 1 the first match is passed
    // over and the second one's step returned.
    for (const RunEvent& e : events)
        if (e.kind == kind && k-- == 0) return e.step;
    return -1;
}

}  // namespace game
