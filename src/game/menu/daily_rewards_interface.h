#pragma once
// The daily reward's panel: the row of day cells, the claim button and pop-up, the countdown to
// the next day, and the close buttons that lead back to the menu's main panel.
// Addressed by name from scenes, scenarios and the menu: keep the spellings.

#include "game/menu/daily_reward_ui.h"
#include "game/menu/scroll_rect.h"
#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DailyRewards;

class DailyRewardsInterface : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // ---- set in the scene ----
    rl::Handle<rl::GameObject> canvas;      // the reward panel (the menu's rewardCanvas)
    rl::Prefab dailyRewardPrefab;           // a day cell carrying a DailyRewardUI
    rl::Handle<rl::GameObject> panelDebug;  // debug buttons, shown only if isDebug
    bool isDebug = false;
    rl::Handle<rl::GameObject> panelReward;    // the claim pop-up
    rl::Handle<rl::TextLabel> textReward;      // the pop-up's text
    rl::Handle<rl::Image> imageReward;         // the pop-up's picture
    rl::Handle<rl::Button> buttonCloseReward;  // closes the pop-up
    rl::Handle<rl::GameObject> buttonClaimGo;  // the claim button's object
    rl::Handle<rl::Button> buttonClaim;
    rl::Handle<rl::GameObject> buttonCloseGo;  // the close button's object
    rl::Handle<rl::Button> buttonClose;
    rl::Handle<rl::TextLabel> textTimeDue;         // the countdown or "You can claim your reward!"
    rl::Handle<rl::GameObject> dailyRewardsGroup;  // the row that holds the cells
    rl::Handle<ScrollRect> scrollRect;             // the scroll view of the row

    // ---- state ----
    std::string formattedTs;  // the countdown "23:59:23", shown by the menu
    bool readyToClaim = false;
    std::vector<rl::Handle<DailyRewardUI>> dailyRewardsUI;  // the cells made at start, day order

    static rl::Handle<DailyRewardsInterface> instance;  // the panel behaviour, set when created
    static void resetStatics();

    // Coins a claim of that day credits to "TOTALSCORE": 250 .. 5000 for days 1 .. 7, else none.
    static int coinsForDay(int day);

    // Cell states, the claim or close button and the ready text, from the saved claim.
    void UpdateUI();
    // Scrolls the row so that the next day to claim is in view.
    void SnapToReward();
    // Handlers of DailyRewards.onClaimPrize and DailyRewardsCore.onInitialize.
    void OnClaimPrize(int day);
    void OnInitialize(bool error, std::string errorMessage);

    // The three buttons.
    void OnClaimClick();        // buttonClaim
    void OnCloseRewardClick();  // buttonCloseReward: closes the pop-up
    void OnCloseClick();        // buttonClose: closes the panel

    // Debug buttons.
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    DailyRewards& rewards() const;
    void playMenuClick() const;
    void showMenuMainPanel() const;

    mutable rl::Handle<DailyRewards> m_rewards;  // found once: the countdown asks every frame
    bool m_rowBuilt = false;
    // A clock set before the row existed (the device clock is set at once): handled after it.
    std::optional<std::pair<bool, std::string>> m_initializeBeforeStart;
};
