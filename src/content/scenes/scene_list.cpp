/*
 * Fills the engine's build list in the order that fixes the scenes' indices. It returns early when
 * the list already holds something, so a second call adds no duplicates.
 */
#include "content/scenes/scene_list.h"

#include "content/scenes/gameplay_scene.h"
#include "content/scenes/level_load_check.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/menu_scene.h"
#include "game/state/game_rules.h"
#include "platform/engine/engine.h"

namespace rl::content {

void registerScenes(rl::Engine& engine) {
    if (!engine.buildList().empty()) return;
    installLevelLoadCheck(engine);
    engine.addScene(game::LoadingSceneName, buildLoadingScene);
    engine.addScene(game::MainMenuSceneName, buildMenuScene);
    engine.addScene(game::GamePlaySceneName, buildGamePlayScene);
}

}  // namespace rl::content
