/*
 * Exposes one operation, callable by name through the class info, that does nothing but raise
 * GameManager's static fail flag; ending the level is left to the code that reads it.
 */
#include "game/level/level_fail_code_for_jeep.h"

#include "game/level/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& LevelFailCodeForJeep::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<LevelFailCodeForJeep>("LevelFailCodeForJeep", &rl::Behaviour::classInfo())
            .op("whenUserDontClickPlay", &LevelFailCodeForJeep::whenUserDontClickPlay)
            .build();
    return info;
}

void LevelFailCodeForJeep::whenUserDontClickPlay() { GameManager::failBool = true; }
