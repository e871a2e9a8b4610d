#pragma once
// Whether the game runs on a device whose main input is a touch screen (a phone or tablet in the
// browser), where a keyboard is unlikely until the player presses a key. Desktop builds: never.

namespace rl::app {

bool touchFirstDevice();

}  // namespace rl::app
