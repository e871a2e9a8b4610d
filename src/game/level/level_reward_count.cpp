/*
 * Enabling the panel does two things side by side. It copies the level's coins and the stored
 * wallet into working fields and starts a timed sequence that animates the labels from them, and
 * it rates the run at once and updates the level's star record. The three count-ups run strictly
 * one after another because they share a counter, and the buttons appear only after the last one.
 */
#include "game/level/level_reward_count.h"

#include "game/ads/all_ads_functions.h"
#include "game/ads/facade_access.h"
#include "game/level/game_manager.h"
#include "game/level/star_brackets.h"
#include "game/menu/main_menu.h"
#include "game/state/game_rules.h"
#include "game/state/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"
#include "platform/services/analytics.h"
#include "platform/store/preference_store.h"

rl::Handle<LevelRewardCount> LevelRewardCount::instance = {};

void LevelRewardCount::resetStatics() { instance = {}; }

const rl::ClassInfo& LevelRewardCount::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<LevelRewardCount>("LevelRewardCount", &rl::Behaviour::classInfo())
            .field("earndCoins", &LevelRewardCount::earndCoins)
            .field("previousCoinsText", &LevelRewardCount::previousCoinsText)
            .field("totalCoinsText", &LevelRewardCount::totalCoinsText)
            .field("gamePlaytimershow", &LevelRewardCount::gamePlaytimershow)
            .field("trainingModeCoins", &LevelRewardCount::trainingModeCoins)
            .field("coinAudioSource", &LevelRewardCount::coinAudioSource)
            .field("onestaranim", &LevelRewardCount::onestaranim)
            .field("twocoins1", &LevelRewardCount::twocoins1)
            .field("twocoins2", &LevelRewardCount::twocoins2)
            .field("threecoins1", &LevelRewardCount::threecoins1)
            .field("threecoins2", &LevelRewardCount::threecoins2)
            .field("threecoins3", &LevelRewardCount::threecoins3)
            .field("topstar1", &LevelRewardCount::topstar1)
            .field("topstar2", &LevelRewardCount::topstar2)
            .field("topstar3", &LevelRewardCount::topstar3)
            .field("completePanelButtons", &LevelRewardCount::completePanelButtons)
            .field("trainingCoins", &LevelRewardCount::trainingCoins)
            .field("previousCoins", &LevelRewardCount::previousCoins)
            .field("tottalCoins", &LevelRewardCount::tottalCoins)
            .staticField("instance", &instance)
            .op("showCompletePanelButtons", &LevelRewardCount::showCompletePanelButtons)
            .coroutine("waitForCoins", &LevelRewardCount::waitForCoins)
            .resetStatics(&LevelRewardCount::resetStatics)
            .build();
    return info;
}

// Brackets are tested from the tightest up, so the first match wins, and both limits are
// inclusive. With limits of 60 and 90 seconds, a time of 60 gives 3 stars, 75 gives 2 and 91 gives
// 1.
int LevelRewardCount::starsFor(int levelIndex, float t) {
    const float threeStar = game::threeStarSeconds(levelIndex);
    if (threeStar <= 0.0f || t <= 0.0f) return 0;  // no bracket: the index is no level
    if (t <= threeStar) return 3;
    if (t <= game::twoStarSeconds(levelIndex)) return 2;
    return 1;
}

void LevelRewardCount::awake() { instance = this; }

void LevelRewardCount::onEnable() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->showLevelTimer) gamePlaytimershow->text = gm->showLevelTimer->text;
    // at() throws if the scene leaves this list empty; the default holds one element.
    trainingModeCoins.at(0) = GameManager::levelsCoinsCounter;
    trainingCoins = trainingModeCoins.at(0);
    rl::PreferenceStore& prefs = engine().prefs();
    previousCoins = prefs.getInt(game::keys::TotalCoins);
    // Started after both amounts are stored, because the sequence adds them up one second in.
    startCoroutine("waitForCoins");

    const int n = MainMenu::levelSelected;
    const int stars = starsFor(n, GameManager::levelTotaltimer);
    // The sequence is already running here, so an unrated run still gets its count-up and its
    // buttons.
    if (stars == 0) return;
    const std::string key = game::keys::stars(n);
    // The record stores 4, 5 or 6 for one, two or three stars. The lower ratings write only over a
    // smaller value, so a stored 6 survives a two-star replay (6 <= 4 is false); three stars is
    // the top and needs no check.
    if (stars == 3) {
        prefs.setInt(key, 6);
        topstar3->setActive(true);
    } else if (stars == 2) {
        if (prefs.getInt(key) <= 4) prefs.setInt(key, 5);
        topstar2->setActive(true);
    } else {
        if (prefs.getInt(key) <= 3) prefs.setInt(key, 4);
        topstar1->setActive(true);
    }
}

void LevelRewardCount::start() {
    AllAdsFunctions& ads = game::adsFacade(engine());
    ads.hideNormalBanner1();
    ads.showRectangle1();
    ads.ShowInterstitail5();
    if (auto* analytics = engine().service<rl::services::Analytics>())
        analytics->logEvent(game::levelWinEvent(MainMenu::levelSelected));
}

// A missing animator skips only the animation; the sound still plays if there is a GameManager.
void LevelRewardCount::reveal(rl::Animator* animation) {
    if (animation) animation->setEnabled(true);
    if (GameManager* gm = GameManager::instance.get()) gm->playSound(GameManager::StarRevealSound);
}

// Climbs by random positive steps and, once past the target, prints the target itself, so the
// label ends exact: for target 10 it may show 0, 5, 9, and then 14 is too high and 10 is shown.
// The label is held by reference across the waits and must outlive the phase.
rl::Task LevelRewardCount::countPhase(rl::TextLabel& label, std::int32_t from, std::int32_t target,
                                      double pause) {
    m_counter = from;
    for (;;) {
        // Strictly greater, so a target of 0 still shows 0 for a frame before the next step ends
        // the phase.
        if (m_counter > target) {
            label.text = std::to_string(target);
            if (coinAudioSource) coinAudioSource->stop();
            co_await rl::wait(pause);
            co_return;
        }
        label.text = std::to_string(m_counter);
        co_await rl::wait(0.0000001);  // at least one frame
        m_counter += engine().random().range(3, 7);
    }
}

rl::Task LevelRewardCount::waitForCoins() {
    co_await rl::wait(1.0);
    reveal(onestaranim.get());
    co_await rl::wait(0.5);
    // With 30 coins earned and 200 stored, the labels count 0 to 30, 0 to 200, then 200 to 230.
    tottalCoins = trainingCoins + previousCoins;
    if (coinAudioSource) {
        coinAudioSource->setEnabled(true);
        coinAudioSource->play();
    }
    co_await countPhase(*earndCoins, 0, trainingCoins, 1.0);
    reveal(twocoins1.get());
    co_await rl::wait(0.5);
    reveal(twocoins2.get());
    co_await rl::wait(0.5);
    // Each count phase stops the coin sound when it ends, so it has to be started again for the
    // next one.
    if (coinAudioSource) coinAudioSource->play();
    co_await countPhase(*previousCoinsText, 0, previousCoins, 1.0);
    reveal(threecoins1.get());
    co_await rl::wait(0.5);
    reveal(threecoins2.get());
    co_await rl::wait(0.5);
    reveal(threecoins3.get());
    co_await rl::wait(0.5);
    if (coinAudioSource) coinAudioSource->play();
    co_await countPhase(*totalCoinsText, previousCoins, tottalCoins, 0.01);
    rl::PreferenceStore& prefs = engine().prefs();
    prefs.setInt(game::keys::TotalScore, prefs.getInt(game::keys::TotalScore) + tottalCoins);
    showCompletePanelButtons();
    // Kept last, since it covers this sequence too: the buttons must already be showing by then.
    stopAllCoroutines();
}

void LevelRewardCount::showCompletePanelButtons() {
    for (auto& b : completePanelButtons)
        if (rl::GameObject* o = b.get()) o->setActive(true);
}
