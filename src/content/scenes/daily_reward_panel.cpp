#include "content/scenes/daily_reward_panel.h"

#include "content/scenes/ui_builder.h"
#include "game/menu/daily_reward_ui.h"
#include "game/menu/daily_rewards.h"
#include "game/menu/daily_rewards_interface.h"
#include "game/menu/scroll_rect.h"
#include "game/menu/time_server_notice.h"
#include "platform/engine/engine.h"
#include "platform/services/settings.h"
#include "platform/services/world_clock_client.h"

#include <array>
#include <string>

namespace rl::content {
namespace {

using ui::button;
using ui::image;
using ui::label;
using ui::panel;

constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kDialog{0.1f, 0.13f, 0.18f, 0.97f};
constexpr Color kNotice{0.1f, 0.13f, 0.18f, 1.0f};
constexpr Color kDayClaimed{1.0f, 0.8f, 0.25f, 1.0f};  // the available and the claimed days
constexpr Color kDayToCome{0.35f, 0.4f, 0.48f, 1.0f};  // taken by each cell at its creation
constexpr Vec2 kCellSize{150.0f, 200.0f};
constexpr Vec2 kButton{220.0f, 64.0f};

// The row: seven days, the configured amounts equal to the coins a claim pays.
constexpr std::array<int, 7> kDayCoins = {250, 500, 750, 1000, 1500, 2000, 5000};

// One day cell; its children sit relative to the cell's centre.
Prefab dayCell() {
    return Prefab{
        "DailyRewardCell", [](Engine& e) -> GameObject& {
            GameObject& cell = e.createObject("DailyRewardCell");
            cell.addComponent<UiRect>().size = kCellSize;
            Image& background = cell.addComponent<Image>();
            background.sprite = Sprite{"reward_cell"};
            background.color = kDayToCome;
            auto& ui = cell.addComponent<DailyRewardUI>();
            ui.imageRewardBackground = &background;
            ui.textDay = &label(e, cell, "Day", {0.0f, -72.0f}, {140.0f, 34.0f}, "", 26.0f);
            // Its colour at creation becomes the colour of the days to come.
            ui.imageReward = &image(e, cell, "Picture", {0.0f, -6.0f}, {88.0f, 88.0f}, "coin", kDayToCome);
            ui.textReward = &label(e, cell, "Amount", {0.0f, 66.0f}, {140.0f, 34.0f}, "", 26.0f);
            ui.colorClaim = kDayClaimed;
            ui.showRewardName = false;
            return cell;
        }};
}

void wireSettings(Engine& engine, DailyRewards& rewards) {
    if (const auto* settings = engine.service<services::Settings>()) {
        rewards.useWorldClockApi = settings->getBool("useWorldClockApi");
        rewards.worldClockFMT = settings->getString("worldClockFormat");
        rewards.worldClockUrl = settings->getString("worldClockUrl");
    }
    // Where this launch's client really asks (a scenario points it at its own server).
    if (const auto* client = engine.service<services::WorldClockClient>())
        rewards.worldClockUrl = client->settings().url;
}

// The notice over the row while the world clock cannot be reached, and the badge over the menu's
// countdown; both opaque, so that the row's 00:00:00 and its Claim button do not show through.
void buildTimeServerNotice(Engine& engine, GameObject& rewardCanvas, GameObject& mainPanel, Vec2 timerAt,
                           DailyRewardsInterface& panelUi) {
    GameObject& noticeObject = engine.createObject("TimeServerNotice");
    auto& notice = noticeObject.addComponent<TimeServerNotice>();
    GameObject& box =
        panel(engine, rewardCanvas, "TimeServerNotice", kNotice, false, {640.0f, 470.0f}, {1180.0f, 400.0f});
    label(engine, box, "OfflineTitle", {640.0f, 360.0f}, {900.0f, 50.0f}, "No connection", 36.0f);
    notice.message = &label(engine, box, "OfflineText", {640.0f, 460.0f}, {900.0f, 90.0f},
                            TimeServerNotice::Unreachable, 28.0f);
    Handle<TimeServerNotice> n(&notice);
    notice.retryButton =
        &button(engine, box, "RetryButton", {520.0f, 600.0f}, kButton, "Try again", "button_retry", [n] {
            if (TimeServerNotice* t = n.get()) t->retry();
        });
    Handle<DailyRewardsInterface> p(&panelUi);
    notice.closeButton =
        &button(engine, box, "OfflineCloseButton", {760.0f, 600.0f}, kButton, "Close", "button_close", [p] {
            if (DailyRewardsInterface* i = p.get()) i->OnCloseClick();
        });
    notice.panelNotice = &box;

    GameObject& badge = panel(engine, mainPanel, "TimeServerBadge", kNotice, false, timerAt, {280.0f, 34.0f});
    label(engine, badge, "BadgeText", timerAt, {270.0f, 30.0f}, "Time server offline", 20.0f);
    notice.menuBadge = &badge;
}

}  // namespace

void buildDailyRewardPanel(Engine& engine, GameObject& rewardCanvas, GameObject& mainPanel, Vec2 timerAt) {
    GameObject& rewardsObject = engine.createObject("DailyRewards");
    DailyRewards& rewards = rewardsObject.addComponent<DailyRewards>();
    for (std::size_t i = 0; i < kDayCoins.size(); ++i)
        rewards.rewards.push_back(
            Reward{"Coins", kDayCoins[i], Sprite{"reward_coins_" + std::to_string(i + 1)}});
    wireSettings(engine, rewards);

    GameObject& interfaceObject = engine.createObject("DailyRewardsInterface");
    auto& panelUi = interfaceObject.addComponent<DailyRewardsInterface>();
    panelUi.canvas = &rewardCanvas;
    panelUi.dailyRewardPrefab = dayCell();

    // The title stays under the menu's banner (top right, down to y 120).
    label(engine, rewardCanvas, "RewardTitle", {640.0f, 160.0f}, {700.0f, 64.0f}, "Daily reward", 44.0f);
    label(engine, rewardCanvas, "RewardHint", {640.0f, 212.0f}, {900.0f, 36.0f},
          "Come back every day: the prizes grow day by day.", 24.0f);

    GameObject& view =
        panel(engine, rewardCanvas, "RewardScroll", kClear, true, {640.0f, 370.0f}, {1180.0f, 230.0f});
    ScrollRect& scroll = view.addComponent<ScrollRect>();
    GameObject& row = panel(engine, view, "RewardRow", kClear, true, {640.0f, 370.0f}, {0.0f, kCellSize.y});
    scroll.content = &row;
    panelUi.dailyRewardsGroup = &row;
    panelUi.scrollRect = &scroll;

    panelUi.textTimeDue =
        &label(engine, rewardCanvas, "TimeDue", {640.0f, 532.0f}, {800.0f, 44.0f}, "", 30.0f);

    Button& claim =
        button(engine, rewardCanvas, "ClaimButton", {640.0f, 625.0f}, kButton, "Claim", "button_claim");
    panelUi.buttonClaimGo = &claim.gameObject();
    panelUi.buttonClaim = &claim;
    Button& close =
        button(engine, rewardCanvas, "CloseButton", {640.0f, 625.0f}, kButton, "Close", "button_close");
    panelUi.buttonCloseGo = &close.gameObject();
    panelUi.buttonClose = &close;

    // The pop-up after a claim, over the row.
    GameObject& popUp = panel(engine, rewardCanvas, "RewardPopUp", kDim, false);
    GameObject& box = panel(engine, popUp, "RewardDialog", kDialog, true, {640.0f, 360.0f}, {560.0f, 380.0f});
    label(engine, box, "PopUpTitle", {640.0f, 220.0f}, {500.0f, 50.0f}, "Congratulations!", 36.0f);
    panelUi.imageReward = &image(engine, box, "PopUpPicture", {640.0f, 320.0f}, {120.0f, 120.0f}, "coin");
    panelUi.textReward = &label(engine, box, "PopUpText", {640.0f, 420.0f}, {500.0f, 44.0f}, "", 30.0f);
    panelUi.buttonCloseReward =
        &button(engine, box, "PopUpCloseButton", {640.0f, 505.0f}, kButton, "OK", "button_ok");
    panelUi.panelReward = &popUp;

    // Moves the clock by hand; shown only in a debug build of the scene.
    GameObject& debug =
        panel(engine, rewardCanvas, "RewardDebug", kDialog, false, {1130.0f, 600.0f}, {260.0f, 200.0f});
    Handle<DailyRewardsInterface> h(&panelUi);
    auto debugButton = [&](const char* name, float y, const char* caption,
                           void (DailyRewardsInterface::*action)()) {
        button(engine, debug, name, {1130.0f, y}, {220.0f, 50.0f}, caption, "button", [h, action] {
            if (DailyRewardsInterface* p = h.get()) (p->*action)();
        });
    };
    debugButton("ResetButton", 535.0f, "Reset", &DailyRewardsInterface::OnResetClick);
    debugButton("AdvanceDayButton", 600.0f, "+1 day", &DailyRewardsInterface::OnAdvanceDayClick);
    debugButton("AdvanceHourButton", 665.0f, "+1 hour", &DailyRewardsInterface::OnAdvanceHourClick);
    panelUi.panelDebug = &debug;
    panelUi.isDebug = false;

    buildTimeServerNotice(engine, rewardCanvas, mainPanel, timerAt, panelUi);
}

}  // namespace rl::content
