#pragma once
// The showroom's paint and smoke shop: its panels, notices and buttons, the showroom vehicles'
// wheels and wheel smoke, the camera rig with the smoke view's pose, and the `JeepColorSettings`
// behaviour with every field wired.

class MainMenu;

namespace rl {
class Engine;
class GameObject;
}  // namespace rl

namespace rl::content {

// Builds the shop into `showroom` (the menu's panel 2, whose controls it hides in the smoke view)
// once the showroom and its five vehicle displays `menu.allBikes` exist. The scene's main camera is
// put on a rig that carries the vehicle camera controller; one is made if the scene has none.
void buildCustomization(rl::Engine& engine, MainMenu& menu, rl::GameObject& showroom);

}  // namespace rl::content
