#include "game/state/shared_state.h"

#include "game/ads/all_ads_functions.h"
#include "game/ads/all_ads_initialize.h"
#include "game/customization/jeep_color_settings.h"
#include "game/level/game_manager.h"
#include "game/level/level_reward_count.h"
#include "game/level/player_game_play.h"
#include "game/level/vehicle_spawner.h"
#include "game/menu/daily_reward_ui.h"
#include "game/menu/daily_rewards.h"
#include "game/menu/daily_rewards_interface.h"
#include "game/menu/loading.h"
#include "game/menu/loading_bar.h"
#include "game/menu/main_menu.h"
#include "game/menu/scroll_rect.h"
#include "game/menu/share_app_link.h"
#include "platform/engine/reflect.h"

namespace game {

void registerGameClasses() {
    rl::ClassRegistry::add(GameManager::classInfo());
    rl::ClassRegistry::add(MainMenu::classInfo());
    rl::ClassRegistry::add(loading::classInfo());
    rl::ClassRegistry::add(ShareAppLink::classInfo());
    rl::ClassRegistry::add(LoadingBar::classInfo());
    rl::ClassRegistry::add(PlayerGamePlay::classInfo());
    rl::ClassRegistry::add(JeepColorSettings::classInfo());
    rl::ClassRegistry::add(LevelRewardCount::classInfo());
    rl::ClassRegistry::add(VehicleSpawner::classInfo());
    rl::ClassRegistry::add(AllAdsInitialize::classInfo());
    rl::ClassRegistry::add(AllAdsFunctions::classInfo());
    rl::ClassRegistry::add(DailyRewardsCore::classInfo());
    rl::ClassRegistry::add(DailyRewards::classInfo());
    rl::ClassRegistry::add(DailyRewardsInterface::classInfo());
    rl::ClassRegistry::add(DailyRewardUI::classInfo());
    rl::ClassRegistry::add(ScrollRect::classInfo());
}

void resetSharedState() {
    GameManager::resetStatics();
    MainMenu::resetStatics();
    PlayerGamePlay::resetStatics();
    JeepColorSettings::resetStatics();
    LevelRewardCount::resetStatics();
    VehicleSpawner::resetStatics();
    AllAdsInitialize::resetStatics();
    AllAdsFunctions::resetStatics();
    DailyRewardsCore::resetStatics();
    DailyRewards::resetStatics();
    DailyRewardsInterface::resetStatics();
}

} // namespace game
