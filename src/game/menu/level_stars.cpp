/*
 * Registers the star list of a level button under the name "stars".
 */
#include "game/menu/level_stars.h"

#include "platform/engine/type_desc.h"

const rl::ClassInfo& LevelStars::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<LevelStars>("LevelStars").field("stars", &LevelStars::stars).build();
    return info;
}
