#pragma once
// The scenario paths of the services: `analytics.count.EVENT`, `analytics.total`, `push.initialized`.

namespace rl::app::scenario {

class ScenarioRunner;

void addServicePaths(ScenarioRunner& runner);

}  // namespace rl::app::scenario
