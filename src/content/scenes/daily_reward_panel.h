#pragma once
// The menu's daily reward: the reward object with its seven days, and the panel inside the menu's
// reward canvas (the row of day cells, the countdown, the claim pop-up and the buttons).

namespace rl {
class Engine;
class GameObject;
}  // namespace rl

namespace rl::content {

// Builds the daily reward into rewardCanvas (the menu's `rewardCanvas`, which becomes the panel's
// `canvas`) and wires every field. Its behaviours sit on objects of their own beside the canvas, so
// that they run while the canvas is hidden.
void buildDailyRewardPanel(rl::Engine& engine, rl::GameObject& rewardCanvas);

}  // namespace rl::content
