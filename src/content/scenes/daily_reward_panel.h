#pragma once
// The menu's daily reward: the reward object with its seven days, and the panel inside the menu's
// reward canvas (the row of day cells, the countdown, the claim pop-up and the buttons).

#include "platform/engine/math.h"

namespace rl {
class Engine;
class GameObject;
}  // namespace rl

namespace rl::content {

// Builds the daily reward into rewardCanvas (the menu's `rewardCanvas`, which becomes the panel's
// `canvas`) and wires every field. Its behaviours sit on objects of their own beside the canvas, so
// that they run while the canvas is hidden. Without the world clock a notice covers the panel's
// row, and a badge in `mainPanel` covers the menu's countdown at `timerAt`.
void buildDailyRewardPanel(rl::Engine& engine, rl::GameObject& rewardCanvas, rl::GameObject& mainPanel,
                           rl::Vec2 timerAt);

}  // namespace rl::content
