#pragma once
// The scenario runner's vehicle commands: the `vehicle.*` paths of the player vehicle, `set
// vehicle.fuel`, `trigger TAG [K]` (an entry into a trigger volume, through the same callback as the
// physics) and `autopilot on|off` (the built-in driver on the running level's road).

namespace rl::app::scenario {

class ScenarioRunner;

// Adds the commands and the `vehicle` path root. The driver follows the game through scene loads (a
// restart, the next level) by finding the new driving controls and road each time; a relaunch
// starts without it.
void addVehicleCommands(ScenarioRunner& runner);

}  // namespace rl::app::scenario
