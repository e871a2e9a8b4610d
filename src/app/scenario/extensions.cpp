#include "app/scenario/extensions.h"

#include "app/scenario/scenario_runner.h"

namespace rl::app::scenario {

void registerScenarioExtensions(ScenarioRunner& runner) {
    (void)runner;
}

} // namespace rl::app::scenario
