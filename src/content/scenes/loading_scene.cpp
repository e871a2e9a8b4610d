#include "content/scenes/loading_scene.h"

#include "content/scenes/common_objects.h"
#include "content/scenes/ui_builder.h"
#include "game/ads/all_ads_functions.h"
#include "game/ads/all_ads_initialize.h"
#include "game/menu/loading.h"
#include "game/menu/loading_bar.h"
#include "platform/engine/engine.h"

namespace rl::content {

void buildLoadingScene(rl::Engine& engine) {
    // ---- ads: the persistent ad facade and the ad start-up (owned by the ads code) ----
    // First in the scene, so both are created before any loading-screen behaviour asks for an ad.
    rl::GameObject& adsManager = engine.createObject("AdsManager");
    adsManager.addComponent<AllAdsFunctions>();
    adsManager.addComponent<AllAdsInitialize>();
    // ---- end of ads ----
    addMainCamera(engine, {0.0f, 2.0f, -6.0f}, rl::identityRotation());

    // ---- loading screen: the interstitial request and the way on to the menu ----
    engine.createObject("Loading").addComponent<loading>();
    rl::GameObject& canvasObject = ui::canvas(engine, "LoadingCanvas");
    rl::GameObject& screen =
        ui::panel(engine, canvasObject, {.name = "LoadingPanel", .background = {0.02f, 0.03f, 0.05f, 1.0f}});
    ui::label(engine, screen,
              {.name = "GameTitle",
               .at = {640.0f, 280.0f},
               .size = {900.0f, 110.0f},
               .text = "RIDGELINE",
               .fontSize = 88.0f});
    ui::label(
        engine, screen,
        {.name = "LoadingLabel", .at = {640.0f, 560.0f}, .size = {600.0f, 40.0f}, .text = "Loading..."});
    rl::Slider& bar =
        ui::slider(engine, screen, {.name = "LoadingBar", .at = {640.0f, 610.0f}, .size = {640.0f, 20.0f}});
    auto& fill = bar.gameObject().addComponent<LoadingBar>();
    fill.bar = &bar;
    fill.seconds = static_cast<float>(loading::LoadNextDelay);
    // ---- end of loading screen ----

    // ---- store notice: the player hears once, at start, that progress was set aside or is not saved ----
    if (const auto* notice = engine.service<const StoreNotice>(); notice && !notice->text.empty())
        ui::label(engine, screen,
                  {.name = "StoreNotice",
                   .at = {640.0f, 665.0f},
                   .size = {1160.0f, 70.0f},
                   .text = notice->text,
                   .fontSize = 20.0f});
    // ---- end of store notice ----
}

}  // namespace rl::content
