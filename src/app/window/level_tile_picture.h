#pragma once
// What a level's tile on the level map shows of the level: its look's sky, far ranges, land and
// road in display colours (0..1), and whether the moon and stars are out.

#include "platform/engine/math.h"

#include <string_view>

namespace rl::app {

struct TileLandscape {
    Vec3 zenith{0.0f}, horizon{0.0f};  // the sky, top to bottom
    Vec3 mountains{0.0f};              // the far ranges against it
    Vec3 land{0.0f}, road{0.0f};       // the ground and the road across it
    float sunHeight = 0.5f;            // the sun's (or moon's) height over the horizon, 0..1
    bool night = false;                // the moon and stars instead of the sun
    int seed = 0;                      // shapes the ranges' outline: each tile its own
};

TileLandscape tileLandscape(int levelIndex);
// The level a tile's sprite stands for ("level_normal_3", "level_selected_3": 3), or -1.
int levelOfSprite(std::string_view sprite);

}  // namespace rl::app
