#pragma once
// The star objects of one level button on the level map.
// Addressed by name from scenes and scenarios: keep the spellings.

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflect.h"

#include <vector>

struct LevelStars {
    static const rl::ClassInfo& classInfo();

    // Hidden in the scene, at least six: 0..2 show for any rated level, 3..5 one per star earned.
    std::vector<rl::Handle<rl::GameObject>> stars;
};
