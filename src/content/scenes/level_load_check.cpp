/*
 * Hooks a check into the engine's scene loading that builds the chosen level's track up front, so
 * that a failure surfaces while the current scene is still there.
 */
#include "content/scenes/level_load_check.h"

#include "content/scenes/level_tracks.h"
#include "game/menu/main_menu.h"
#include "game/menu/player_notice.h"
#include "game/state/game_rules.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace rl::content {

void installLevelLoadCheck(Engine& engine) {
    engine.setSceneLoadCheck([&engine](int index) {
        if (index != game::GamePlaySceneIndex) return true;
        // A selection outside 0 to LevelCount - 1 falls back to level 0, so levelTrack never
        // throws its range error here.
        const int level = MainMenu::levelSelected >= 0 && MainMenu::levelSelected < game::LevelCount
                              ? MainMenu::levelSelected
                              : 0;
        try {
            levelTrack(level);  // built now, or taken from the cache; the scene reuses it
            return true;
        } catch (const LevelLoadError& e) {
            // The service's mere presence picks recovery over rethrowing.
            if (!engine.service<const LevelLoadFallback>()) throw;
            Log::error(e.what());
            PlayerNotice::levelNotLoaded(engine);
            const Scene* active = engine.activeScene();
            // Already on the menu, the notice alone is enough.
            if (!active || active->buildIndex() != game::MainMenuSceneIndex)
                engine.loadScene(game::MainMenuSceneIndex);  // from a level: the menu shows it at its start
            return false;
        }
    });
}

}  // namespace rl::content
