/*
 * Tells the player over the menu that a level could not be loaded. A failure in another scene
 * leaves the static pending flag set, and start() turns it into a notice once the menu is up;
 * showNotice can also be called directly. It opens the level map, swaps the banners, shows the
 * message and schedules its own hiding.
 */
#include "game/menu/level_load_notice.h"

#include "game/ads/all_ads_functions.h"
#include "game/menu/main_menu.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/text_label.h"

bool LevelLoadNotice::pending = false;

const rl::ClassInfo& LevelLoadNotice::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<LevelLoadNotice>("LevelLoadNotice", &rl::Behaviour::classInfo())
            .field("panel", &LevelLoadNotice::panel)
            .field("label", &LevelLoadNotice::label)
            .staticField("pending", &LevelLoadNotice::pending)
            .op("showNotice", &LevelLoadNotice::showNotice)
            .op("hideNotice", &LevelLoadNotice::hideNotice)
            .build();
    return info;
}

// Created after the menu's controller, so this runs after its start has set the main panel up.
void LevelLoadNotice::start() {
    if (pending) showNotice();
}

void LevelLoadNotice::showNotice() {
    // Cleared at once, so the next menu start does not repeat the notice.
    pending = false;
    if (MainMenu* menu = MainMenu::instance.get()) menu->showPanel(MainMenu::LevelMapPanel);
    AllAdsFunctions& ads = AllAdsFunctions::Instance(engine());
    ads.hideRectangle1();
    ads.showBigBanner1();
    if (rl::TextLabel* text = label.get()) text->text = Text;
    if (rl::GameObject* shown = panel.get()) shown->setActive(true);
    // Drops an earlier hide still waiting: a second notice 3 seconds after the first stays until
    // second 7, not 4.
    cancelInvoke("hideNotice");
    invoke("hideNotice", ShowSeconds);
}

void LevelLoadNotice::hideNotice() {
    if (rl::GameObject* shown = panel.get()) shown->setActive(false);
}
