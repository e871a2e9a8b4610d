#pragma once
// What the browser tests read of the running game (the page calls Module._rl_probe): the scene,
// the widgets with their places on the page, the player's vehicle and the saved wallet and level.
// The tests tap and drag through real touch events; this only tells them where things are.

namespace rl::app {

class GameSession;
class GameWindow;

void setProbeTarget(GameSession* session, GameWindow* window);

}  // namespace rl::app
