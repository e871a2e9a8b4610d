/*
 * Times the loading screen with two delayed calls, one asking for the interstitial and one opening
 * the menu.
 */
#include "game/menu/loading.h"

#include "game/ads/all_ads_functions.h"
#include "game/state/game_rules.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& loading::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<loading>("loading", &rl::Behaviour::classInfo())
                                          .op("showads", &loading::showads)
                                          .op("loadnext", &loading::loadnext)
                                          .build();
    return info;
}

// Nothing cancels these: the menu opens whether or not an interstitial was ready.
void loading::start() {
    // Both delays count from here, so the menu opens at 5.7 seconds, half a second after the
    // request, without waiting for its outcome.
    invoke("showads", ShowAdsDelay);
    invoke("loadnext", LoadNextDelay);
}

void loading::showads() { AllAdsFunctions::Instance(engine()).ShowInterstitail1(); }

void loading::loadnext() { engine().loadScene(game::MainMenuSceneIndex); }
