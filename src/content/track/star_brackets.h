#pragma once
// The level clock's star brackets, for shaping the tracks: the game's own table (game/level).

#include "game/level/star_brackets.h"

namespace rl::content {

using game::threeStarSeconds;
using game::twoStarSeconds;

}  // namespace rl::content
