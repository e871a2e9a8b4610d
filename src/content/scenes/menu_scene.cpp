#include "content/scenes/menu_scene.h"

#include "content/scenes/common_objects.h"
#include "content/scenes/customization_panel.h"
#include "content/scenes/daily_reward_panel.h"
#include "content/scenes/settings_page_ui.h"
#include "content/scenes/showroom_stage.h"
#include "content/scenes/ui_builder.h"
#include "content/vehicles/vehicle_catalogue.h"
#include "game/level/label_pop.h"
#include "game/menu/loading_bar.h"
#include "game/menu/main_menu.h"
#include "game/menu/share_app_link.h"
#include "game/menu/showroom_turntable.h"
#include "game/menu/spend_countdown.h"
#include "game/replay/level_map_records.h"
#include "game/state/game_rules.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/renderer.h"

#include <functional>
#include <string>

namespace rl::content {
namespace {

using Cmd = MainMenu::forBtns;
using ui::button;
using ui::image;
using ui::label;
using ui::panel;

constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};  // behind a dialog: the panel under it stays visible
constexpr Color kDialog{0.1f, 0.13f, 0.18f, 0.97f};
constexpr Vec2 kWideButton{300.0f, 76.0f};
constexpr Vec2 kButton{220.0f, 64.0f};
constexpr Vec2 kSmallButton{160.0f, 56.0f};

// The screen is laid out around the ad slots (see ad_slots_layout_test): the menu's big banner
// holds the top edge right of x 344 down to y 120, so each page keeps its way back and the wallet
// in the top-left corner and its title under the banner. A dialog shown with the rectangle ad
// (bottom left, or top right) is a card in the bottom-right corner.
constexpr Vec2 kCornerButton{75.0f, 60.0f};  // the way back, or the main page's sound switch
constexpr Vec2 kBackSize{130.0f, 56.0f};
constexpr float kTitleY = 160.0f;
constexpr Vec2 kDialogCard{940.0f, 610.0f};
constexpr Vec2 kDialogCardSize{640.0f, 200.0f};
constexpr float kDialogTextY = 555.0f;
constexpr float kDialogButtonsY = 655.0f;
constexpr float kDialogLeftX = 820.0f, kDialogRightX = 1060.0f;
constexpr Vec2 kDailyRewardTimerAt{160.0f, 458.0f};

const char* const kAbilityNames[MainMenu::AbilityCount] = {"Speed", "Acceleration", "Grip", "Braking"};

std::function<void()> send(MainMenu& menu, Cmd command) {
    Handle<MainMenu> h(&menu);
    return [h, command] {
        if (MainMenu* m = h.get()) m->clickfunction(static_cast<int>(command));
    };
}

// A coin icon with the wallet label beside it, top left beside the corner button.
TextLabel& walletLabel(Engine& engine, GameObject& parent, const std::string& name) {
    image(engine, parent, name + "Icon", {180.0f, 60.0f}, {44.0f, 44.0f}, "coin");
    return label(engine, parent, name, {264.0f, 60.0f}, {120.0f, 48.0f}, "0", 32.0f);
}

TextLabel& title(Engine& engine, GameObject& parent, const std::string& text) {
    return label(engine, parent, "Title", {640.0f, kTitleY}, {700.0f, 64.0f}, text, 44.0f);
}

Button& backButton(Engine& engine, GameObject& parent, std::function<void()> onClick) {
    return button(engine, parent, "BackButton", kCornerButton, kBackSize, "Back", "button_back",
                  std::move(onClick));
}

// ---- panel 0: the main panel ----
void buildMainPanel(Engine& engine, GameObject& panelObject, MainMenu& menu, ShareAppLink& share) {
    label(engine, panelObject, "GameTitle", {640.0f, 212.0f}, {900.0f, 100.0f}, "RIDGELINE", 88.0f);
    label(engine, panelObject, "Tagline", {640.0f, 282.0f}, {900.0f, 40.0f}, "Mountain off-road driving",
          28.0f);
    menu.scoreshowMainMenu = &walletLabel(engine, panelObject, "Coins");

    // Entry 0 is shown while sound is on and mutes; entry 1 the reverse. The frame work picks one.
    Button& soundOn = button(engine, panelObject, "SoundOnButton", kCornerButton, {64.0f, 64.0f}, "",
                             "sound_on", send(menu, Cmd::SOUNDON));
    Button& soundOff = button(engine, panelObject, "SoundOffButton", kCornerButton, {64.0f, 64.0f}, "",
                              "sound_off", send(menu, Cmd::SOUNDOFF));
    soundOff.gameObject().setActive(false);
    menu.sounds = {&soundOn, &soundOff};

    button(engine, panelObject, "PlayButton", {640.0f, 395.0f}, {340.0f, 96.0f}, "Play", "button_play",
           send(menu, Cmd::PLAY));
    button(engine, panelObject, "FreeCoinsButton", {640.0f, 505.0f}, kWideButton, "Free coins",
           "button_video", send(menu, Cmd::VIDEOBUTTON));

    button(engine, panelObject, "DailyRewardButton", {160.0f, 395.0f}, kWideButton, "Daily reward",
           "button_gift", send(menu, Cmd::DAILYREWARDBUTTON));
    menu.dailyRewardTimer =
        &label(engine, panelObject, "DailyRewardTimer", kDailyRewardTimerAt, {280.0f, 32.0f}, "", 22.0f);

    // The further panel (entry 5): how to play. Its back button goes through the back command.
    Handle<MainMenu> h(&menu);
    button(engine, panelObject, "HowToPlayButton", {1120.0f, 395.0f}, kWideButton, "How to play", "button",
           [h] {
               if (MainMenu* m = h.get()) {
                   m->playClick();
                   m->showPanel(MainMenu::FurtherPanel);
               }
           });

    const float row = 640.0f;
    constexpr Vec2 kRowButton{246.0f, 64.0f};  // wide enough for "More games" on one line
    button(engine, panelObject, "RateButton", {250.0f, row}, kRowButton, "Rate us", "button_rate",
           send(menu, Cmd::RATEUS));
    button(engine, panelObject, "MoreGamesButton", {510.0f, row}, kRowButton, "More games", "button_more",
           send(menu, Cmd::MOREBUTTON));
    Handle<ShareAppLink> s(&share);
    auto shareClick = send(menu, Cmd::SHAREUS);
    button(engine, panelObject, "ShareButton", {770.0f, row}, kRowButton, "Share", "button_share",
           [shareClick, s] {
               shareClick();
               if (ShareAppLink* link = s.get()) link->shareText();
           });
    button(engine, panelObject, "QuitButton", {1030.0f, row}, kRowButton, "Quit", "button_quit",
           send(menu, Cmd::QUIT));
}

// ---- panel 1: the level map ----
void buildLevelMap(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    title(engine, panelObject, "Choose a level");
    menu.scoreshowLevelSelection = &walletLabel(engine, panelObject, "Coins");

    constexpr int columns = 5;
    constexpr Vec2 cell{200.0f, 108.0f};
    constexpr Vec2 buttonSize{180.0f, 98.0f};
    const Vec2 gridCentre{640.0f, 418.0f};
    constexpr int rows = (game::LevelCount + columns - 1) / columns;
    const Vec2 gridSize{cell.x * columns, cell.y * rows};
    GameObject& levels = panel(engine, panelObject, "Levels", kClear, true, gridCentre, gridSize);
    menu.allLevels = &levels;
    LevelMapRecords& records = levels.addComponent<LevelMapRecords>();

    Handle<MainMenu> h(&menu);
    for (int n = 0; n < game::LevelCount; ++n) {
        const std::string normal = "level_normal_" + std::to_string(n);
        const std::string selected = "level_selected_" + std::to_string(n);
        menu.org_level_image.push_back(Sprite{normal});
        menu.level_selected_image.push_back(Sprite{selected});

        const Vec2 centre{gridCentre.x - gridSize.x / 2 + cell.x * (static_cast<float>(n % columns) + 0.5f),
                          gridCentre.y - gridSize.y / 2 + cell.y * (static_cast<float>(n / columns) + 0.5f)};
        // The picture first: it is what a look at the button's `sprite` reads.
        Image& picture = image(engine, levels, "Level" + std::to_string(n + 1), centre, buttonSize, normal);
        GameObject& levelObject = picture.gameObject();
        Button& b = levelObject.addComponent<Button>();
        b.caption = std::to_string(n + 1);
        b.sprite = Sprite{normal};
        b.interactable = false;  // the map unlocks it from the saved progress
        b.onClick([h, n] {
            if (MainMenu* m = h.get()) m->forDayLevels(n);
        });

        // Three empty stars for any rated level, and a full star over each one earned.
        LevelStars stars;
        for (int j = 0; j < 6; ++j) {
            const Vec2 at{centre.x - 34.0f + 34.0f * static_cast<float>(j % 3), centre.y + 27.0f};
            Image& star = image(engine, levelObject, "Star" + std::to_string(j + 1), at, {30.0f, 30.0f},
                                j < 3 ? "star_empty" : "star_full");
            star.gameObject().setActive(false);
            stars.stars.push_back(&star.gameObject());
        }
        menu.lvlstars.push_back(std::move(stars));
        // The best time, between the number and the stars (shown once the level has a record).
        TextLabel& best =
            label(engine, levelObject, "BestTime", {centre.x, centre.y + 6.0f}, {160.0f, 26.0f}, "", 20);
        best.gameObject().setActive(false);
        records.bestTimes.emplace_back(&best);
    }

    backButton(engine, panelObject, send(menu, Cmd::LEVELSBACK));
    {
        Handle<LevelMapRecords> r(&records);
        records.watchBestButton = &button(engine, panelObject, "WatchBestButton", {640.0f, 677.0f},
                                          {260.0f, 60.0f}, "Watch best run", "button", [r] {
                                              if (LevelMapRecords* m = r.get()) m->watchBest();
                                          });
        records.watchBestButton->interactable = false;
    }
    Button& next = button(engine, panelObject, "NextButton", {1150.0f, 677.0f}, kSmallButton, "Next",
                          "button_next", send(menu, Cmd::LEVELSNEXTBUTTON));
    next.interactable = false;  // pressable once a level is chosen
    menu.levelnextbtnInteractionTrue = &next;
}

// ---- panel 2: the showroom; the vehicle itself stands in the 3D scene behind the canvas ----
void buildShowroom(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    title(engine, panelObject, "Showroom");
    menu.scoreshowJeepSelection = &walletLabel(engine, panelObject, "Coins");

    Button& prev = button(engine, panelObject, "PreviousButton", {70.0f, 380.0f}, {90.0f, 130.0f}, "<",
                          "button_left", send(menu, Cmd::PREVBTNSELECT));
    Button& next = button(engine, panelObject, "NextButton", {1210.0f, 380.0f}, {90.0f, 130.0f}, ">",
                          "button_right", send(menu, Cmd::NEXTBTNSELECT));
    menu.leftRight = {&prev, &next};

    // The vehicle stands in the middle (x 380 to 900, y 200 to 560): every control keeps off it.
    GameObject& abilities = panel(engine, panelObject, "Abilities", {0.05f, 0.07f, 0.1f, 0.7f}, true,
                                  {1030.0f, 330.0f}, {250.0f, 250.0f});
    for (int k = 0; k < MainMenu::AbilityCount; ++k) {
        const float y = 240.0f + 58.0f * static_cast<float>(k);
        label(engine, abilities, std::string(kAbilityNames[k]) + "Label", {1030.0f, y - 14.0f},
              {220.0f, 26.0f}, kAbilityNames[k], 20.0f);
        // 0..100 holds every target (30 to 95); the bars glide up from empty.
        menu.forCarsAblility.push_back(&ui::slider(engine, abilities, std::string(kAbilityNames[k]) + "Bar",
                                                   {1030.0f, y + 12.0f}, {220.0f, 16.0f}, 0.0f, 100.0f,
                                                   0.0f));
    }

    // Under the vehicle: the price, and Buy below it.
    Button& buy = button(engine, panelObject, "BuyButton", {640.0f, 665.0f}, {260.0f, 70.0f}, "Buy",
                         "button_buy", send(menu, Cmd::BUYBUTTON));
    buy.gameObject().setActive(false);  // the showroom shows it for a locked vehicle
    image(engine, buy.gameObject(), "PriceIcon", {596.0f, 598.0f}, {34.0f, 34.0f}, "coin");
    menu.priceshowJeepSelection =
        &label(engine, buy.gameObject(), "Price", {666.0f, 598.0f}, {110.0f, 36.0f}, "", 28.0f);
    menu.buyButton = &buy;

    menu.JeepSelectbtnInteractionTrue =
        &button(engine, panelObject, "SelectButton", {1100.0f, 665.0f}, kButton, "Select", "button_select",
                send(menu, Cmd::CARSELECT));
    backButton(engine, panelObject, send(menu, Cmd::SELECTPANELBACK));
}

// The shown vehicle's name and whether it is owned or what it costs, under its ability bars; last
// among the showroom's children, so the ones before keep their places.
void buildShowroomReadout(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    GameObject& readout = panel(engine, panelObject, "VehicleReadout", {0.05f, 0.07f, 0.1f, 0.7f}, true,
                                {1030.0f, 512.0f}, {250.0f, 80.0f});
    menu.vehicleNameLabel =
        &label(engine, readout, "VehicleName", {1030.0f, 495.0f}, {236.0f, 38.0f}, "", 28.0f);
    menu.vehicleStatusLabel =
        &label(engine, readout, "VehicleStatus", {1030.0f, 531.0f}, {236.0f, 28.0f}, "", 22.0f);
    // A purchase shows: "Owned" and the wallet pop as they change.
    menu.vehicleStatusLabel->gameObject().addComponent<LabelPop>();
    if (TextLabel* wallet = menu.scoreshowJeepSelection.get()) wallet->gameObject().addComponent<LabelPop>();
    // And what it cost, counting down beside the wallet as the ticks play.
    TextLabel& cost = label(engine, panelObject, "CoinsSpent", {420.0f, 62.0f}, {170.0f, 40.0f}, "", 28.0f);
    auto& countdown = cost.gameObject().addComponent<SpendCountdown>();
    countdown.wallet = menu.scoreshowJeepSelection;
    countdown.count = &cost;
    countdown.sound =
        ui::sound(engine, &cost.gameObject(), "SpendSound", "counting", 0.6).getComponent<SoundSource>();
}

void buildLoadingPanel(Engine& engine, GameObject& panelObject) {
    // Beside the rectangle ad that the vehicle choice shows.
    label(engine, panelObject, "LoadingLabel", {940.0f, 570.0f}, {560.0f, 60.0f}, "Loading...", 40.0f);
    Slider& bar =
        ui::slider(engine, panelObject, "LoadingBar", {940.0f, 640.0f}, {560.0f, 24.0f}, 0.0f, 1.0f, 0.0f);
    auto& fill = bar.gameObject().addComponent<LoadingBar>();
    fill.bar = &bar;
    fill.seconds = 5.0f;  // the level loads 5 s after the vehicle is chosen
}

void buildQuitPanel(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    GameObject& box = panel(engine, panelObject, "QuitDialog", kDialog, true, kDialogCard, kDialogCardSize);
    label(engine, box, "QuitQuestion", {kDialogCard.x, kDialogTextY}, {580.0f, 56.0f},
          "Do you really want to quit?", 32.0f);
    button(engine, box, "YesButton", {kDialogLeftX, kDialogButtonsY}, kButton, "Yes", "button_yes",
           send(menu, Cmd::YES));
    button(engine, box, "NoButton", {kDialogRightX, kDialogButtonsY}, kButton, "No", "button_no",
           send(menu, Cmd::NO));
}

void buildHowToPlay(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    title(engine, panelObject, "How to play");
    const char* const lines[] = {
        "Pick a level on the map, choose a vehicle in the showroom and start your engine.",
        "Drive through every checkpoint to the finish line without falling off the track.",
        "Coins fill your wallet; stars give you an extra life; a magnet pulls coins to you.",
        "Keep an eye on the fuel gauge: pick up fuel cans before the tank runs dry.",
        "Finish fast for three stars, and spend your coins on new vehicles, paint and smoke.",
    };
    float y = 222.0f;
    for (const char* line : lines) {
        label(engine, panelObject, "HelpLine", {640.0f, y}, {1100.0f, 40.0f}, line, 24.0f);
        y += 46.0f;
    }
    // What drives on a desktop: the keyboard and a gamepad, beside the on-screen controls.
    struct Keys {
        const char* action;
        const char* keyboard;
        const char* gamepad;
    };
    const Keys keys[] = {
        {"Gas", "Up arrow or W", "Right trigger, D-pad up"},
        {"Brake and reverse", "Down arrow or S", "Left trigger, D-pad down"},
        {"Steer", "Left and Right arrows, A and D", "Left stick, D-pad"},
        {"Handbrake", "Space", "A or B"},
        {"Boost", "Shift", "X or right shoulder"},
        {"Pause and back", "Escape", "Start or Back"},
    };
    label(engine, panelObject, "KeysHeader", {640.0f, 470.0f}, {1100.0f, 34.0f}, "Keyboard and gamepad",
          26.0f);
    y = 508.0f;
    for (const Keys& k : keys) {
        label(engine, panelObject, "KeyAction", {300.0f, y}, {300.0f, 30.0f}, k.action, 20.0f);
        label(engine, panelObject, "KeyKeyboard", {640.0f, y}, {380.0f, 30.0f}, k.keyboard, 20.0f);
        label(engine, panelObject, "KeyGamepad", {980.0f, y}, {300.0f, 30.0f}, k.gamepad, 20.0f);
        y += 34.0f;
    }
    backButton(engine, panelObject, send(menu, Cmd::BACKBUTTON));
}

// The offer to watch a video for coins, opened over whatever panel is shown.
void buildWatchVideoOffer(Engine& engine, GameObject& canvasObject, MainMenu& menu) {
    GameObject& offer = panel(engine, canvasObject, "WatchVideoPanel", kDim, false);
    GameObject& box = panel(engine, offer, "WatchVideoDialog", kDialog, true, kDialogCard, kDialogCardSize);
    menu.watchVideoReplaceText =
        &label(engine, box, "OfferText", {kDialogCard.x, kDialogTextY}, {600.0f, 70.0f},
               "Watch a short video and get 250 free coins.", 28.0f);
    button(engine, box, "WatchButton", {kDialogLeftX, kDialogButtonsY}, kButton, "Watch", "button_video",
           send(menu, Cmd::REWARDVIDEOBUTTON));
    button(engine, box, "CloseButton", {kDialogRightX, kDialogButtonsY}, kButton, "Close", "button_close",
           send(menu, Cmd::CLOSEREWARDBUTTON));
    menu.watchVideoPanel = &offer;
}

void buildAdsPanel(Engine& engine, GameObject& canvasObject, MainMenu& menu) {
    GameObject& ads = panel(engine, canvasObject, "AllAdsPanel", kDim, false);
    GameObject& box = panel(engine, ads, "AdsDialog", kDialog, true, {640.0f, 360.0f}, {760.0f, 460.0f});
    label(engine, box, "AdsTitle", {640.0f, 180.0f}, {600.0f, 50.0f}, "More games", 34.0f);
    button(engine, box, "CrossButton", {990.0f, 160.0f}, {56.0f, 56.0f}, "X", "button_close",
           send(menu, Cmd::ADSPANELCROSSBUTTON));
    menu.alladspanel = &ads;
}

void buildNotEnoughCash(Engine& engine, GameObject& canvasObject, MainMenu& menu) {
    GameObject& cash = panel(engine, canvasObject, "NotEnoughCashPanel", kDim, false);
    GameObject& box = panel(engine, cash, "CashDialog", kDialog, true, {640.0f, 360.0f}, {640.0f, 300.0f});
    label(engine, box, "CashText", {640.0f, 300.0f}, {580.0f, 60.0f}, "Not enough coins", 34.0f);
    Handle<MainMenu> h(&menu);
    auto video = send(menu, Cmd::VIDEOBUTTON);
    button(engine, box, "GetCoinsButton", {520.0f, 420.0f}, kButton, "Get coins", "button_video", [h, video] {
        if (MainMenu* m = h.get()) {
            m->hideCashNotEnoughPanel();
            video();
            m->replaceText();
        }
    });
    button(engine, box, "CloseButton", {760.0f, 420.0f}, kButton, "Close", "button_close", [h] {
        if (MainMenu* m = h.get()) m->hideCashNotEnoughPanel();
    });
    menu.notEnoughCashPanel = &cash;
}

// The five vehicles of the showroom, side by side in the scene's records and one at a time on show.
void buildShowroomVehicles(Engine& engine, MainMenu& menu) {
    GameObject& stage = engine.createObject("ShowroomVehicles");
    stage.setPosition(kShowroomStage);
    stage.addComponent<ShowroomTurntable>();
    for (int i = 0; i < MainMenu::VehicleCount; ++i) {
        const std::string number = std::to_string(i + 1);
        GameObject& vehicle = engine.createObject("ShowroomVehicle" + number, &stage);
        vehicle.setLocalRotation(angleAxis(150.0f, {0.0f, 1.0f, 0.0f}));  // three-quarter view
        auto& r = vehicle.addComponent<Renderer>();
        r.mesh = "vehicle" + number;
        Material paint;
        paint.name = "vehicle" + number;
        r.materials = {paint};
        vehicle.setActive(i == 0);
        menu.allBikes.push_back(&vehicle);
    }
    // The lit stage they stand on: a floor with their shadow, and a curved wall behind.
    GameObject& floor = engine.createObject("ShowroomFloor");
    floor.setPosition(kShowroomStage);
    auto& floorLook = floor.addComponent<Renderer>();
    floorLook.mesh = "showroom_floor";
    floorLook.materials = {[] {
        Material m;
        m.name = "showroomfloor";
        m.color = {0.42f, 0.45f, 0.5f, 1.0f};
        return m;
    }()};
    GameObject& backdrop = engine.createObject("ShowroomBackdrop");
    backdrop.setPosition(kShowroomStage);
    auto& backdropLook = backdrop.addComponent<Renderer>();
    backdropLook.mesh = "showroom_backdrop";
    backdropLook.materials = {[] {
        Material m;
        m.name = "showroombackdrop";
        m.color = {0.2f, 0.27f, 0.38f, 1.0f};
        return m;
    }()};
}

}  // namespace

void buildMenuScene(Engine& engine) {
    addMainCamera(engine, {0.0f, 1.6f, -6.0f}, identityRotation());

    GameObject& controller = engine.createObject("MenuManager");
    MainMenu& menu = controller.addComponent<MainMenu>();
    GameObject& shareObject = engine.createObject("ShareManager");
    ShareAppLink& share = shareObject.addComponent<ShareAppLink>();

    menu.audioClick = &ui::sound(engine, &controller, "ClickSound", "click", 0.15);
    menu.audioClickClaimReward = &ui::sound(engine, &controller, "ClaimSound", "claim", 0.8);

    buildShowroomVehicles(engine, menu);
    for (int i = 0; i < kVehicleCount; ++i) {
        const VehicleEntry& v = vehicleEntry(i);
        menu.offers.push_back(ShowroomOffer{v.name, v.price, v.abilities});
    }

    GameObject& canvasObject = ui::canvas(engine, "MenuCanvas");
    GameObject& mainPanel = panel(engine, canvasObject, "MainPanel");
    GameObject& levelMap = panel(engine, canvasObject, "LevelMapPanel", {0.05f, 0.07f, 0.1f, 0.85f}, false);
    GameObject& showroom = panel(engine, canvasObject, "ShowroomPanel", kClear, false);
    GameObject& loadingPanel =
        panel(engine, canvasObject, "LoadingPanel", {0.02f, 0.03f, 0.05f, 1.0f}, false);
    GameObject& quit = panel(engine, canvasObject, "QuitPanel", kDim, false);
    GameObject& howToPlay = panel(engine, canvasObject, "HowToPlayPanel", {0.05f, 0.07f, 0.1f, 0.92f}, false);
    menu.allPanels = {&mainPanel, &levelMap, &showroom, &loadingPanel, &quit, &howToPlay};
    if (auto* turntable = engine.findObjectOfType<ShowroomTurntable>()) turntable->showroomPanel = &showroom;

    buildMainPanel(engine, mainPanel, menu, share);
    buildLevelMap(engine, levelMap, menu);
    buildShowroom(engine, showroom, menu);
    buildCustomization(engine, menu, showroom);
    buildShowroomReadout(engine, showroom, menu);
    buildLoadingPanel(engine, loadingPanel);
    buildQuitPanel(engine, quit, menu);
    buildHowToPlay(engine, howToPlay, menu);

    buildWatchVideoOffer(engine, canvasObject, menu);
    buildAdsPanel(engine, canvasObject, menu);
    buildNotEnoughCash(engine, canvasObject, menu);
    // Filled by the daily reward.
    // Opaque: the menu does not show through the reward.
    menu.rewardCanvas = &panel(engine, canvasObject, "RewardCanvas", {0.05f, 0.07f, 0.1f, 1.0f}, false);
    buildDailyRewardPanel(engine, *menu.rewardCanvas, mainPanel, kDailyRewardTimerAt);

    // The settings screen, opened from the main panel, over everything else but the notices.
    SettingsPage& settings = buildSettingsPage(engine);
    Handle<SettingsPage> page(&settings);
    Handle<MainMenu> m(&menu);
    button(engine, mainPanel, "SettingsButton", {1140.0f, 460.0f}, kButton, "Settings", "button_settings",
           [m, page] {
               if (MainMenu* shown = m.get()) shown->playClick();
               if (SettingsPage* p = page.get()) p->open();
           });

    addPlayerNotice(engine);
}

}  // namespace rl::content
