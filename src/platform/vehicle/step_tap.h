#pragma once
// A tap on what the player vehicle's body is given at each fixed step: a recorder notes it, a replay
// puts recorded controls in its place. Set as the engine's service (`engine.setService<StepTap>`);
// only the registry's player vehicle calls it, once per step, before the body gets the controls.

#include "platform/physics/vehicle_input.h"

namespace rl::vehicle {

class VehicleController;

// What reaches the body in one step: the input (none while control is not allowed) and whether the
// engine drives the wheels.
struct StepControls {
    physics::VehicleInput input;
    bool engineRunning = false;
};

class StepTap {
public:
    virtual ~StepTap() = default;
    // May change `controls`; what it leaves there is what the body gets this step.
    virtual void onStep(VehicleController& vehicle, StepControls& controls) = 0;
};

}  // namespace rl::vehicle
