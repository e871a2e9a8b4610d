#pragma once
// The scenario runner's `ads ...` commands (the simulated networks' fill, latency, screen and
// failures) and its `ads.*` paths (creation and initialisation counts).

namespace rl::app::scenario {

class ScenarioRunner;

// Adds the ads commands and the `ads` path root. The world conditions they change (fill, latency,
// secondary readiness) are kept in the session, so they survive `relaunch`.
void addAdsCommands(ScenarioRunner& runner);

}  // namespace rl::app::scenario
