/*
 * Hands the screen over from the overview camera to play, by passing the HUD panel to the
 * GameManager and then deactivating the tutorial camera's object.
 */
#include "game/level/camera_tutorial_animation.h"

#include "game/level/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& CameraTutorialAnimation::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<CameraTutorialAnimation>("CameraTutorialAnimation", &rl::Behaviour::classInfo())
            .op("showGamePlay", &CameraTutorialAnimation::showGamePlay)
            .build();
    return info;
}

void CameraTutorialAnimation::showGamePlay() {
    // Needs a live GameManager: the instance is dereferenced without a test.
    GameManager& gm = *GameManager::instance;
    gm.closeAllActiveOne(gm.gamePlayPanels.at(GameManager::HudPanel).get());
    gm.tutorialCamera->gameObject().setActive(false);
}
