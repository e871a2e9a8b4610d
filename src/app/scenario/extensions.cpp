/*
 * Passes one runner to five registration functions in turn, for ads, clock, vehicle, service path
 * and replay support, so that a caller needs a single call.
 */
#include "app/scenario/extensions.h"

#include "app/scenario/ads_commands.h"
#include "app/scenario/clock_commands.h"
#include "app/scenario/replay_commands.h"
#include "app/scenario/scenario_runner.h"
#include "app/scenario/service_paths.h"
#include "app/scenario/vehicle_commands.h"

namespace rl::app::scenario {

void registerScenarioExtensions(ScenarioRunner& runner) {
    addAdsCommands(runner);
    addClockCommands(runner);
    addVehicleCommands(runner);
    addServicePaths(runner);
    addReplayCommands(runner);
}

}  // namespace rl::app::scenario
