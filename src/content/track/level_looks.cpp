/*
 * Maps a level index to its look by folding it into range and dividing it into runs of five.
 */
#include "content/track/level_looks.h"

#include "game/state/game_rules.h"

namespace rl::content {

LevelLookKind levelLookKind(int levelIndex) {
    constexpr int kLevels = game::LevelCount, kRun = 5;
    // In C++ the remainder of a negative number is not positive, hence the second step: with
    // twenty levels, -1 becomes 19, a night level.
    const int wrapped = ((levelIndex % kLevels) + kLevels) % kLevels;
    if (wrapped % kRun == kRun - 1) return LevelLookKind::Night;
    switch (wrapped / kRun) {
        case 0:
            return LevelLookKind::Summer;
        case 1:
            return LevelLookKind::Autumn;
        case 2:
            return LevelLookKind::Winter;
        default:
            return LevelLookKind::Evening;
    }
}

}  // namespace rl::content
