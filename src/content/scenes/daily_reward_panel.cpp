/*
 * Builds the daily reward page on a given canvas, together with the components behind it.
 * DailyRewards gets the seven rewards and the world clock settings. DailyRewardsInterface gets a
 * prefab for the day cells and pointers to the row, texts, buttons, pop-up and debug panel made
 * here. TimeServerNotice gets a box on the same canvas and a badge on the menu's main panel.
 * Creation order matters, because what is made later on a canvas draws over what was made earlier.
 */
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

// Alpha 0: the scroll view and its row need a rectangle for the layout, but must not paint over
// the page.
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kDialog{0.1f, 0.13f, 0.18f, 0.97f};
constexpr Color kNotice{0.1f, 0.13f, 0.18f, 1.0f};
constexpr Color kDayClaimed{1.0f, 0.8f, 0.25f, 1.0f};   // the available and the claimed days
constexpr Color kDayToCome{0.62f, 0.68f, 0.78f, 1.0f};  // taken by each cell at its creation
constexpr Vec2 kCellSize{150.0f, 200.0f};
constexpr Vec2 kButton{220.0f, 64.0f};

// The row: seven days, the configured amounts equal to the coins a claim pays.
constexpr std::array<int, 7> kDayCoins = {250, 500, 750, 1000, 1500, 2000, 5000};

// One day cell; its children sit relative to the cell's centre.
Prefab dayCell() {
    // The lambda captures nothing and receives the engine as its argument, so it can run long
    // after dayCell has returned. Each run makes a new cell with its own images and labels.
    return Prefab{
        "DailyRewardCell", [](Engine& e) -> GameObject& {
            GameObject& cell = e.createObject("DailyRewardCell");
            // The cell is 200 high, so it reaches from -100 to 100 around its centre, with y
            // growing downwards. The day text takes -89 to -55, the picture -50 to 38 and the
            // amount 49 to 83; a bigger picture or font size needs these offsets moved too.
            cell.addComponent<UiRect>().size = kCellSize;
            Image& background = cell.addComponent<Image>();
            background.sprite = Sprite{"reward_cell"};
            background.color = kDayToCome;
            auto& ui = cell.addComponent<DailyRewardUI>();
            ui.imageRewardBackground = &background;
            ui.textDay = &label(
                e, cell, {.name = "Day", .at = {0.0f, -72.0f}, .size = {140.0f, 34.0f}, .fontSize = 26.0f});
            // Its colour at creation becomes the colour of the days to come.
            ui.imageReward = &image(e, cell,
                                    {.name = "Picture",
                                     .at = {0.0f, -6.0f},
                                     .size = {88.0f, 88.0f},
                                     .sprite = "coin",
                                     .color = kDayToCome});
            ui.textReward = &label(
                e, cell, {.name = "Amount", .at = {0.0f, 66.0f}, .size = {140.0f, 34.0f}, .fontSize = 26.0f});
            ui.colorClaim = kDayClaimed;
            ui.showRewardName = false;
            return cell;
        }};
}

// Both services are optional: without Settings the three fields keep their defaults, and without a
// client the URL from the settings stands. The client's step must stay second, since it overwrites
// worldClockUrl: with A in the settings and B in the client, the rewards end up with B.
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
    // An object apart from the box and the badge, so the component's own object stays active while
    // both of them are hidden.
    GameObject& noticeObject = engine.createObject("TimeServerNotice");
    auto& notice = noticeObject.addComponent<TimeServerNotice>();
    // Spans x 50 to 1230 and y 270 to 670, which covers the row (270 to 470), the countdown line
    // (510 to 554) and the Claim button (593 to 657). Moving any of those means checking this
    // rectangle again.
    GameObject& box = panel(engine, rewardCanvas,
                            {.name = "TimeServerNotice",
                             .background = kNotice,
                             .shown = false,
                             .at = {640.0f, 470.0f},
                             .size = {1180.0f, 400.0f}});
    // Positions here are on the canvas, not offsets from the parent: y 360 puts the title 110
    // above the box's centre at 470. Moving the box therefore means moving each of its children as
    // well.
    label(engine, box,
          {.name = "OfflineTitle",
           .at = {640.0f, 360.0f},
           .size = {900.0f, 50.0f},
           .text = "No connection",
           .fontSize = 36.0f});
    notice.message = &label(engine, box,
                            {.name = "OfflineText",
                             .at = {640.0f, 460.0f},
                             .size = {900.0f, 90.0f},
                             .text = TimeServerNotice::Unreachable});
    // The click handler keeps a handle and asks it at every click, so a click after the component
    // has gone does nothing instead of following a dangling pointer.
    Handle<TimeServerNotice> n(&notice);
    notice.retryButton = &button(engine, box,
                                 {.name = "RetryButton",
                                  .at = {520.0f, 600.0f},
                                  .size = kButton,
                                  .caption = "Try again",
                                  .sprite = "button_retry",
                                  .onClick = [n] {
                                      if (TimeServerNotice* t = n.get()) t->retry();
                                  }});
    // The box lies over the page's own Close button, so it needs one that leads to the interface
    // by itself.
    Handle<DailyRewardsInterface> p(&panelUi);
    notice.closeButton = &button(engine, box,
                                 {.name = "OfflineCloseButton",
                                  .at = {760.0f, 600.0f},
                                  .size = kButton,
                                  .caption = "Close",
                                  .sprite = "button_close",
                                  .onClick = [p] {
                                      if (DailyRewardsInterface* i = p.get()) i->OnCloseClick();
                                  }});
    notice.panelNotice = &box;

    // A child of the menu's main panel, not of the reward canvas, so it belongs to the menu and
    // can show while the reward page is closed. To cover the countdown it must be made after it,
    // so the caller builds the countdown first.
    GameObject& badge = panel(engine, mainPanel,
                              {.name = "TimeServerBadge",
                               .background = kNotice,
                               .shown = false,
                               .at = timerAt,
                               .size = {280.0f, 34.0f}});
    label(engine, badge,
          {.name = "BadgeText",
           .at = timerAt,
           .size = {270.0f, 30.0f},
           .text = "Time server offline",
           .fontSize = 20.0f});
    notice.menuBadge = &badge;
}

}  // namespace

void buildDailyRewardPanel(Engine& engine, GameObject& rewardCanvas, GameObject& mainPanel, Vec2 timerAt) {
    GameObject& rewardsObject = engine.createObject("DailyRewards");
    DailyRewards& rewards = rewardsObject.addComponent<DailyRewards>();
    // Index i becomes day i + 1 in the picture's name: i = 0 gives 250 coins with
    // "reward_coins_1", i = 6 gives 5000 with "reward_coins_7". Another amount in the table
    // therefore also needs a picture with the next number.
    for (std::size_t i = 0; i < kDayCoins.size(); ++i)
        rewards.rewards.push_back(
            Reward{"Coins", kDayCoins[i], Sprite{"reward_coins_" + std::to_string(i + 1)}});
    wireSettings(engine, rewards);

    GameObject& interfaceObject = engine.createObject("DailyRewardsInterface");
    auto& panelUi = interfaceObject.addComponent<DailyRewardsInterface>();
    panelUi.canvas = &rewardCanvas;
    panelUi.dailyRewardPrefab = dayCell();

    // The title stays under the menu's banner (top right, down to y 120).
    label(engine, rewardCanvas,
          {.name = "RewardTitle",
           .at = {640.0f, 160.0f},
           .size = {700.0f, 64.0f},
           .text = "Daily reward",
           .fontSize = 44.0f});
    label(engine, rewardCanvas,
          {.name = "RewardHint",
           .at = {640.0f, 212.0f},
           .size = {900.0f, 36.0f},
           .text = "Come back every day: the prizes grow day by day.",
           .fontSize = 24.0f});

    // Spans y 255 to 485, between the hint, which ends at 230, and the countdown line, which
    // starts at 510.
    GameObject& view = panel(
        engine, rewardCanvas,
        {.name = "RewardScroll", .background = kClear, .at = {640.0f, 370.0f}, .size = {1180.0f, 230.0f}});
    ScrollRect& scroll = view.addComponent<ScrollRect>();
    // No cells are made here, so the row starts with width 0 and only its height set. Seven cells
    // of 150 take 1050 of the view's 1180, before any gaps between them.
    GameObject& row = panel(
        engine, view,
        {.name = "RewardRow", .background = kClear, .at = {640.0f, 370.0f}, .size = {0.0f, kCellSize.y}});
    scroll.content = &row;
    panelUi.dailyRewardsGroup = &row;
    panelUi.scrollRect = &scroll;

    panelUi.textTimeDue =
        &label(engine, rewardCanvas,
               {.name = "TimeDue", .at = {640.0f, 532.0f}, .size = {800.0f, 44.0f}, .fontSize = 30.0f});

    // Claim and Close have the same centre and size, so while both are active one hides the other
    // completely. Neither gets a click handler here; the interface receives the buttons
    // themselves.
    Button& claim = button(engine, rewardCanvas,
                           {.name = "ClaimButton",
                            .at = {640.0f, 625.0f},
                            .size = kButton,
                            .caption = "Claim",
                            .sprite = "button_claim"});
    // The object is handed over beside the button because activating and deactivating is done on
    // the GameObject, not on the component.
    panelUi.buttonClaimGo = &claim.gameObject();
    panelUi.buttonClaim = &claim;
    Button& close = button(engine, rewardCanvas,
                           {.name = "CloseButton",
                            .at = {640.0f, 625.0f},
                            .size = kButton,
                            .caption = "Close",
                            .sprite = "button_close"});
    panelUi.buttonCloseGo = &close.gameObject();
    panelUi.buttonClose = &close;

    // The pop-up after a claim, over the row and under the page's title (which ends at y 192).
    GameObject& popUp =
        panel(engine, rewardCanvas, {.name = "RewardPopUp", .background = kDim, .shown = false});
    // Spans y 202 to 582, so it stays 10 below the end of the page's title. It is a child of the
    // dimming panel and appears and disappears with it.
    GameObject& box = panel(
        engine, popUp,
        {.name = "RewardDialog", .background = kDialog, .at = {640.0f, 392.0f}, .size = {560.0f, 380.0f}});
    label(engine, box,
          {.name = "PopUpTitle",
           .at = {640.0f, 252.0f},
           .size = {500.0f, 50.0f},
           .text = "Congratulations!",
           .fontSize = 36.0f});
    panelUi.imageReward =
        &image(engine, box,
               {.name = "PopUpPicture", .at = {640.0f, 345.0f}, .size = {120.0f, 120.0f}, .sprite = "coin"});
    panelUi.textReward =
        &label(engine, box,
               {.name = "PopUpText", .at = {640.0f, 442.0f}, .size = {500.0f, 44.0f}, .fontSize = 30.0f});
    panelUi.buttonCloseReward = &button(engine, box,
                                        {.name = "PopUpCloseButton",
                                         .at = {640.0f, 528.0f},
                                         .size = kButton,
                                         .caption = "OK",
                                         .sprite = "button_ok"});
    // Points at the dimming panel, not at the dialog: hiding the dialog alone would leave the page
    // darkened.
    panelUi.panelReward = &popUp;

    // Moves the clock by hand; shown only in a debug build of the scene.
    GameObject& debug = panel(engine, rewardCanvas,
                              {.name = "RewardDebug",
                               .background = kDialog,
                               .shown = false,
                               .at = {1130.0f, 600.0f},
                               .size = {260.0f, 200.0f}});
    Handle<DailyRewardsInterface> h(&panelUi);
    // The helper captures by reference, which is fine as it is called only within this function.
    // The click handler outlives the function, so it copies the handle and the member pointer
    // instead.
    auto debugButton = [&](const char* name, float y, const char* caption,
                           void (DailyRewardsInterface::*action)()) {
        button(engine, debug,
               {.name = name,
                .at = {1130.0f, y},
                .size = {220.0f, 50.0f},
                .caption = caption,
                .onClick = [h, action] {
                    if (DailyRewardsInterface* p = h.get()) (p->*action)();
                }});
    };
    // Buttons 50 high at steps of 65 leave gaps of 15, and fill y 510 to 690 of a panel that runs
    // from 500 to 700. A fourth button needs a taller panel.
    debugButton("ResetButton", 535.0f, "Reset", &DailyRewardsInterface::OnResetClick);
    debugButton("AdvanceDayButton", 600.0f, "+1 day", &DailyRewardsInterface::OnAdvanceDayClick);
    debugButton("AdvanceHourButton", 665.0f, "+1 hour", &DailyRewardsInterface::OnAdvanceHourClick);
    panelUi.panelDebug = &debug;
    panelUi.isDebug = false;

    // Comes last so that the notice box draws over the row, the buttons and the pop-up, and
    // because its Close button needs the interface made above.
    buildTimeServerNotice(engine, rewardCanvas, mainPanel, timerAt, panelUi);
}

}  // namespace rl::content
