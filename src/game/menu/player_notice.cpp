/*
 * Shows the player a short message that may have been raised in a scene without a notice panel.
 * The text waits in a static until a PlayerNotice exists, either found by tell or started later,
 * and showNotice then displays it and starts the timed hide. A failed level load also takes the
 * player back to the level map.
 */
#include "game/menu/player_notice.h"

#include "game/ads/all_ads_functions.h"
#include "game/menu/main_menu.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/text_label.h"

std::string PlayerNotice::pending;
bool PlayerNotice::pendingToLevelMap = false;

const rl::ClassInfo& PlayerNotice::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<PlayerNotice>("PlayerNotice", &rl::Behaviour::classInfo())
            .field("panel", &PlayerNotice::panel)
            .field("label", &PlayerNotice::label)
            .staticField("pending", &PlayerNotice::pending)
            .op("showNotice", &PlayerNotice::showNotice)
            .op("hideNotice", &PlayerNotice::hideNotice)
            .coroutine("hideLater", &PlayerNotice::hideLater)
            .resetStatics(&PlayerNotice::resetStatics)
            .build();
    return info;
}

void PlayerNotice::resetStatics() {
    pending.clear();
    pendingToLevelMap = false;
}

void PlayerNotice::tell(rl::Engine& engine, const std::string& text) {
    pending = text;
    if (auto* notice = engine.findObjectOfType<PlayerNotice>()) notice->showNotice();
}

void PlayerNotice::levelNotLoaded(rl::Engine& engine) {
    // Set before tell, because showNotice may run inside that call and reads the flag.
    pendingToLevelMap = true;
    tell(engine, LevelNotLoaded);
}

// Created after the scene's controllers, so this runs after their start has set the panels up.
void PlayerNotice::start() {
    if (!pending.empty()) showNotice();
}

void PlayerNotice::showNotice() {
    if (pendingToLevelMap) {
        MainMenu* menu = MainMenu::instance.get();
        // Returns with text and flag both still pending, so nothing is lost.
        if (!menu) return;  // not in the menu yet: its notice shows it when it starts
        menu->showPanel(MainMenu::LevelMapPanel);
        AllAdsFunctions& ads = AllAdsFunctions::Instance(engine());
        // Undoes the ad swap made when the loading panel was opened.
        ads.hideRectangle1();
        ads.showBigBanner1();
        pendingToLevelMap = false;
    }
    if (rl::TextLabel* text = label.get()) text->text = pending;
    // Cleared once shown, or the next start would repeat it.
    pending.clear();
    if (rl::GameObject* shown = panel.get()) shown->setActive(true);
    // Without this, an earlier notice's timer would hide the new one too soon.
    stopCoroutine("hideLater");
    startCoroutine("hideLater");
}

rl::Task PlayerNotice::hideLater() {
    // Unscaled time keeps counting even while the game is frozen.
    co_await rl::waitUnscaled(ShowSeconds);
    hideNotice();
}

void PlayerNotice::hideNotice() {
    if (rl::GameObject* shown = panel.get()) shown->setActive(false);
}
