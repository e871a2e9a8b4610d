#pragma once
// The scenario commands of the device clock and the world-clock service: `clock set`,
// `clock advance`, `worldclock up|down|answer`, and the path `worldclock.requests`. The runner's
// launches start the loopback world-clock service (once per run) and point the game at it.

#include <memory>

namespace rl::app::scenario {

class ScenarioRunner;
class WorldClockService;

void addClockCommands(ScenarioRunner& runner);
// The same with a server the caller keeps a hold of (a test that makes the service slow).
void addClockCommands(ScenarioRunner& runner, std::shared_ptr<WorldClockService> server);

}  // namespace rl::app::scenario
