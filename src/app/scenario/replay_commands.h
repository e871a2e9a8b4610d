#pragma once
// The scenario runner's replay commands: `replay save FILE` writes the run being driven (or the last
// one) as a replay file; `replay play FILE` reads one and loads its level to replay it. A relative
// FILE lives in the run's data folder (a scratch one unless --prefs-dir names one).

namespace rl::app::scenario {

class ScenarioRunner;

void addReplayCommands(ScenarioRunner& runner);

}  // namespace rl::app::scenario
