#pragma once
// The scenario commands and paths that belong to the layers above the engine (ads, vehicle,
// services ...), added to a runner in one place.

namespace rl::app::scenario {

class ScenarioRunner;

void registerScenarioExtensions(ScenarioRunner& runner);

}  // namespace rl::app::scenario
