/*
 * Maps the stored sound setting to a volume and builds the per-level event names.
 */
#include "game/state/game_rules.h"

namespace game {

std::optional<float> volumeForSound(int sound) {
    if (sound == 0 || sound == 2) return 1.0f;
    if (sound == 1) return 0.0f;
    // Empty, not a default, so callers can tell an unknown value from muted.
    return std::nullopt;
}

bool soundSettingKnown(int sound) { return sound >= 0 && sound <= 2; }

std::string levelWinEvent(int levelIndex) { return "lvl_" + std::to_string(levelIndex) + "_win"; }
std::string levelLoseEvent(int levelIndex) { return "lvl_" + std::to_string(levelIndex) + "_lose"; }

}  // namespace game
