/*
 * Builds the menu scene in code: the camera, the menu controller, the showroom's vehicles on their
 * stage, and a canvas with six switchable panels and the dialogs that open over them.
 * buildMenuScene creates the controller and the empty panels first, then hands them to one builder
 * per panel. The builders store pointers to their widgets in MainMenu, which is how the menu
 * reaches them afterwards. In the other direction, the button callbacks hold handles and call
 * MainMenu commands or methods. Order counts: several lists are matched by index, and some
 * builders read pointers that an earlier one stored.
 */
#include "content/scenes/menu_scene.h"

#include "content/scenes/binding_hint_ui.h"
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

// Alpha 0, for panels that only group their children. The showroom page needs it, because its
// vehicle stands in the 3D scene behind the canvas.
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};  // behind a dialog: the panel under it stays visible
constexpr Color kDialog{0.1f, 0.13f, 0.18f, 0.97f};
// The pages over the showroom's stage hide it: its vehicle belongs to the showroom, and through a
// see-through page it stood half hidden behind the buttons and the level tiles.
constexpr Color kPage{0.05f, 0.07f, 0.1f, 1.0f};
// Sizes are width and height around a centre point, in the same layout units as the positions.
// Children are placed in those units too, not relative to their parent panel.
constexpr Vec2 kWideButton{300.0f, 76.0f};
constexpr Vec2 kButton{220.0f, 64.0f};
constexpr Vec2 kSmallButton{160.0f, 56.0f};

// The screen is laid out around the ad slots (see ad_slots_layout_test): the menu's big banner
// holds the top edge right of x 344 down to y 120, so each page keeps its way back and the wallet
// in the top-left corner and its title under the banner. A dialog shown with the rectangle ad
// (bottom left, or top right) is a card in the bottom-right corner.
constexpr Vec2 kCornerButton{75.0f, 60.0f};  // the way back, or the main page's sound switch
// Centred on kCornerButton this covers x 10 to 140 and y 32 to 88, which leaves room for the coin
// icon that starts at x 158.
constexpr Vec2 kBackSize{130.0f, 56.0f};
// A title is 64 high, so it starts at y 128, just below the banner's lower edge at 120.
constexpr float kTitleY = 160.0f;
// With the size below, the card covers x 620 to 1260 and y 510 to 710. The quit question and the
// video offer both use it.
constexpr Vec2 kDialogCard{940.0f, 610.0f};
constexpr Vec2 kDialogCardSize{640.0f, 200.0f};
constexpr float kDialogTextY = 555.0f;
constexpr float kDialogButtonsY = 655.0f;
// Centres of the two dialog buttons. At kButton's width of 220 they cover 710 to 930 and 950 to
// 1170, so a wider button would close the gap of 20 between them.
constexpr float kDialogLeftX = 820.0f, kDialogRightX = 1060.0f;
// Shared by the timer on the main panel and the daily reward builder, so that both work from one
// position. It lies just under the daily reward button, whose lower edge is at y 433.
constexpr Vec2 kDailyRewardTimerAt{160.0f, 458.0f};

// Indexed together with menu.forCarsAblility. If AbilityCount grows, add a name here as well: a
// missing entry would be a null pointer, and building a std::string from null is undefined.
const char* const kAbilityNames[MainMenu::AbilityCount] = {"Speed", "Acceleration", "Grip", "Braking"};

// Makes a click callback that passes one command to the menu. It captures a handle instead of the
// reference, so a click does nothing once the handle no longer yields a menu. The enum value is
// cast because clickfunction takes an int.
std::function<void()> send(MainMenu& menu, Cmd command) {
    Handle<MainMenu> h(&menu);
    return [h, command] {
        if (MainMenu* m = h.get()) m->clickfunction(static_cast<int>(command));
    };
}

// A coin icon with the wallet label beside it, top left beside the corner button.
TextLabel& walletLabel(Engine& engine, GameObject& parent, const std::string& name) {
    // The icon's name is derived from the label's, so "Coins" gives "CoinsIcon". Icon and label
    // together end at x 324, short of the banner's left edge at 344.
    image(engine, parent,
          {.name = name + "Icon", .at = {180.0f, 60.0f}, .size = {44.0f, 44.0f}, .sprite = "coin"});
    // The "0" is only a starting text. Callers keep the returned label in the MainMenu field for
    // their own page, so there is one wallet label per page and not one shared by all.
    return label(
        engine, parent,
        {.name = name, .at = {264.0f, 60.0f}, .size = {120.0f, 48.0f}, .text = "0", .fontSize = 32.0f});
}

TextLabel& title(Engine& engine, GameObject& parent, const std::string& text) {
    return label(
        engine, parent,
        {.name = "Title", .at = {640.0f, kTitleY}, .size = {700.0f, 64.0f}, .text = text, .fontSize = 44.0f});
}

// The caller supplies the action because the pages leave through different commands: the level map
// sends LEVELSBACK, the showroom SELECTPANELBACK and the help page BACKBUTTON.
Button& backButton(Engine& engine, GameObject& parent, std::function<void()> onClick) {
    return button(engine, parent,
                  {.name = "BackButton",
                   .at = kCornerButton,
                   .size = kBackSize,
                   .caption = "Back",
                   .sprite = "button_back",
                   .onClick = std::move(onClick)});
}

// ---- panel 0: the main panel ----
void buildMainPanel(Engine& engine, GameObject& panelObject, MainMenu& menu, ShareAppLink& share) {
    label(engine, panelObject,
          {.name = "GameTitle",
           .at = {640.0f, 212.0f},
           .size = {900.0f, 100.0f},
           .text = "RIDGELINE",
           .fontSize = 88.0f});
    label(engine, panelObject,
          {.name = "Tagline",
           .at = {640.0f, 282.0f},
           .size = {900.0f, 40.0f},
           .text = "Mountain off-road driving"});
    menu.scoreshowMainMenu = &walletLabel(engine, panelObject, "Coins");

    // Entry 0 is shown while sound is on and mutes; entry 1 the reverse. The frame work picks one.
    Button& soundOn = button(engine, panelObject,
                             {.name = "SoundOnButton",
                              .at = kCornerButton,
                              .size = {64.0f, 64.0f},
                              .sprite = "sound_on",
                              .onClick = send(menu, Cmd::SOUNDON)});
    // Lies exactly on top of the other sound button, so the two must not be shown together. This
    // one starts hidden to match the first state.
    Button& soundOff = button(engine, panelObject,
                              {.name = "SoundOffButton",
                               .at = kCornerButton,
                               .size = {64.0f, 64.0f},
                               .sprite = "sound_off",
                               .onClick = send(menu, Cmd::SOUNDOFF),
                               .shown = false});
    menu.sounds = {&soundOn, &soundOff};

    button(engine, panelObject,
           {.name = "PlayButton",
            .at = {640.0f, 395.0f},
            .size = {340.0f, 96.0f},
            .caption = "Play",
            .sprite = "button_play",
            .onClick = send(menu, Cmd::PLAY)});
    button(engine, panelObject,
           {.name = "FreeCoinsButton",
            .at = {640.0f, 505.0f},
            .size = kWideButton,
            .caption = "Free coins",
            .sprite = "button_video",
            .onClick = send(menu, Cmd::VIDEOBUTTON)});

    button(engine, panelObject,
           {.name = "DailyRewardButton",
            .at = {160.0f, 395.0f},
            .size = kWideButton,
            .caption = "Daily reward",
            .sprite = "button_gift",
            .onClick = send(menu, Cmd::DAILYREWARDBUTTON)});
    // Created without text; the menu gets the pointer and the label stays blank until something
    // writes the remaining time into it.
    menu.dailyRewardTimer = &label(
        engine, panelObject,
        {.name = "DailyRewardTimer", .at = kDailyRewardTimerAt, .size = {280.0f, 32.0f}, .fontSize = 22.0f});

    // The further panel (entry 5): how to play. Its back button goes through the back command.
    Handle<MainMenu> h(&menu);
    // Unlike its neighbours this button sends no command. It calls the menu directly, so the click
    // sound has to be played here as well.
    button(engine, panelObject,
           {.name = "HowToPlayButton",
            .at = {1120.0f, 395.0f},
            .size = kWideButton,
            .caption = "How to play",
            .onClick = [h] {
                if (MainMenu* m = h.get()) {
                    m->playClick();
                    m->showPanel(MainMenu::FurtherPanel);
                }
            }});

    // The four buttons of the bottom row are 260 apart and 246 wide, which leaves gaps of 14. They
    // run from x 127 to 1153, centred on 640, so a fifth button means placing the whole row again.
    const float row = 640.0f;
    constexpr Vec2 kRowButton{246.0f, 64.0f};  // wide enough for "More games" on one line
    button(engine, panelObject,
           {.name = "RateButton",
            .at = {250.0f, row},
            .size = kRowButton,
            .caption = "Rate us",
            .sprite = "button_rate",
            .onClick = send(menu, Cmd::RATEUS)});
    button(engine, panelObject,
           {.name = "MoreGamesButton",
            .at = {510.0f, row},
            .size = kRowButton,
            .caption = "More games",
            .sprite = "button_more",
            .onClick = send(menu, Cmd::MOREBUTTON)});
    // Sharing needs two objects: the menu gets its command first, then ShareAppLink does the
    // sharing. Each is reached through its own handle, so if one is gone the other call still
    // takes place.
    Handle<ShareAppLink> s(&share);
    auto shareClick = send(menu, Cmd::SHAREUS);
    button(engine, panelObject,
           {.name = "ShareButton",
            .at = {770.0f, row},
            .size = kRowButton,
            .caption = "Share",
            .sprite = "button_share",
            .onClick = [shareClick, s] {
                shareClick();
                if (ShareAppLink* link = s.get()) link->shareText();
            }});
    button(engine, panelObject,
           {.name = "QuitButton",
            .at = {1030.0f, row},
            .size = kRowButton,
            .caption = "Quit",
            .sprite = "button_quit",
            .onClick = send(menu, Cmd::QUIT)});
}

// ---- panel 1: the level map ----
void buildLevelMap(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    title(engine, panelObject, "Choose a level");
    menu.scoreshowLevelSelection = &walletLabel(engine, panelObject, "Coins");

    constexpr int columns = 5;
    constexpr Vec2 cell{200.0f, 108.0f};
    constexpr Vec2 buttonSize{180.0f, 98.0f};
    const Vec2 gridCentre{640.0f, 418.0f};
    // Rounds up, so that a part-filled last row still gets its space: 10 levels would give 14 / 5
    // = 2 rows, and 11 would give 15 / 5 = 3.
    constexpr int rows = (game::LevelCount + columns - 1) / columns;
    const Vec2 gridSize{cell.x * columns, cell.y * rows};
    GameObject& levels = panel(engine, panelObject,
                               {.name = "Levels", .background = kClear, .at = gridCentre, .size = gridSize});
    // This builder puts only the level tiles under the container, in level order. The back, next
    // and replay buttons are children of the page instead.
    menu.allLevels = &levels;
    // Sits on the container itself and is filled in step with the tiles: one best-time label per
    // level, then the button that replays the best run.
    LevelMapRecords& records = levels.addComponent<LevelMapRecords>();

    Handle<MainMenu> h(&menu);
    // n is the shared key of the level map. The two image lists, lvlstars and bestTimes each get
    // one entry per pass, so entry n of each belongs to level n, and n is also what the click
    // passes on. Only the object name and the caption count from 1. Skipping a push for some level
    // would shift the entries of all later ones.
    for (int n = 0; n < game::LevelCount; ++n) {
        const std::string normal = "level_normal_" + std::to_string(n);
        const std::string selected = "level_selected_" + std::to_string(n);
        menu.org_level_image.push_back(Sprite{normal});
        menu.level_selected_image.push_back(Sprite{selected});

        // Starts at the grid's top-left corner and steps to the middle of the cell. n % columns is
        // the column and n / columns the row; that division must stay in integers, so the cast
        // comes after it. With three rows, n = 7 is column 2, row 1: x = 640 - 500 + 200 * 2.5 =
        // 640 and y = 418 - 162 + 108 * 1.5 = 418.
        const Vec2 centre{gridCentre.x - gridSize.x / 2 + cell.x * (static_cast<float>(n % columns) + 0.5f),
                          gridCentre.y - gridSize.y / 2 + cell.y * (static_cast<float>(n / columns) + 0.5f)};
        // The picture first: it is what a look at the button's `sprite` reads.
        Image& picture = image(
            engine, levels,
            {.name = "Level" + std::to_string(n + 1), .at = centre, .size = buttonSize, .sprite = normal});
        GameObject& levelObject = picture.gameObject();
        // The button is added to the picture's own object, so picture and click area are one tile,
        // and the stars and best time below become its children.
        Button& b = levelObject.addComponent<Button>();
        b.caption = std::to_string(n + 1);
        b.sprite = Sprite{normal};
        b.interactable = false;  // the map unlocks it from the saved progress
        // n is captured by value, so each tile keeps its own level index after the loop has moved
        // on.
        b.onClick([h, n] {
            if (MainMenu* m = h.get()) m->forDayLevels(n);
        });

        // Three empty stars for any rated level, and a full star over each one earned.
        LevelStars stars;
        // Entries 0 to 2 are the empty stars and 3 to 5 the full ones. j % 3 gives both sets the
        // same three places, 34 apart: j = 1 and j = 4 both land on the tile's centre line. The
        // full ones are created later so that they cover the empty ones. Code that shows stars
        // depends on this order.
        for (int j = 0; j < 6; ++j) {
            const Vec2 at{centre.x - 34.0f + 34.0f * static_cast<float>(j % 3), centre.y + 27.0f};
            Image& star = image(engine, levelObject,
                                {.name = "Star" + std::to_string(j + 1),
                                 .at = at,
                                 .size = {30.0f, 30.0f},
                                 .sprite = j < 3 ? "star_empty" : "star_full",
                                 .shown = false});
            stars.stars.push_back(&star.gameObject());
        }
        // Moved in only after all six stars are present; `stars` is a fresh object on each pass,
        // so nothing reads it afterwards.
        menu.lvlstars.push_back(std::move(stars));
        // The best time, between the number and the stars (shown once the level has a record).
        TextLabel& best = label(engine, levelObject,
                                {.name = "BestTime",
                                 .at = {centre.x, centre.y + 6.0f},
                                 .size = {160.0f, 26.0f},
                                 .fontSize = 20,
                                 .shown = false});
        records.bestTimes.emplace_back(&best);
    }

    backButton(engine, panelObject, send(menu, Cmd::LEVELSBACK));
    {
        Handle<LevelMapRecords> r(&records);
        // The records component gets a pointer to the button, and the button a handle back to the
        // component. The click goes straight to watchBest, without a menu command.
        records.watchBestButton = &button(engine, panelObject,
                                          {.name = "WatchBestButton",
                                           .at = {640.0f, 677.0f},
                                           .size = {260.0f, 60.0f},
                                           .caption = "Watch best run",
                                           .onClick = [r] {
                                               if (LevelMapRecords* m = r.get()) m->watchBest();
                                           }});
        // Starts unpressable, like the level tiles and the next button on this page, since no
        // level is chosen when the page is built.
        records.watchBestButton->interactable = false;
    }
    Button& next = button(engine, panelObject,
                          {.name = "NextButton",
                           .at = {1150.0f, 677.0f},
                           .size = kSmallButton,
                           .caption = "Next",
                           .sprite = "button_next",
                           .onClick = send(menu, Cmd::LEVELSNEXTBUTTON)});
    next.interactable = false;  // pressable once a level is chosen
    // The menu needs this pointer to make the button pressable later; here it is only switched
    // off.
    menu.levelnextbtnInteractionTrue = &next;
}

// ---- panel 2: the showroom; the vehicle itself stands in the 3D scene behind the canvas ----
void buildShowroom(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    title(engine, panelObject, "Showroom");
    // buildShowroomReadout reads this pointer again for the pop effect and the spend countdown, so
    // it has to be set before that builder runs.
    menu.scoreshowJeepSelection = &walletLabel(engine, panelObject, "Coins");

    Button& prev = button(engine, panelObject,
                          {.name = "PreviousButton",
                           .at = {70.0f, 380.0f},
                           .size = {90.0f, 130.0f},
                           .caption = "<",
                           .sprite = "button_left",
                           .onClick = send(menu, Cmd::PREVBTNSELECT)});
    Button& next = button(engine, panelObject,
                          {.name = "NextButton",
                           .at = {1210.0f, 380.0f},
                           .size = {90.0f, 130.0f},
                           .caption = ">",
                           .sprite = "button_right",
                           .onClick = send(menu, Cmd::NEXTBTNSELECT)});
    // Previous first, next second: code that uses the list can tell the two apart only by
    // position.
    menu.leftRight = {&prev, &next};

    // The vehicle stands in the middle (x 380 to 900, y 200 to 560): every control keeps off it.
    GameObject& abilities = panel(engine, panelObject,
                                  {.name = "Abilities",
                                   .background = {0.05f, 0.07f, 0.1f, 0.7f},
                                   .at = {1030.0f, 330.0f},
                                   .size = {250.0f, 250.0f}});
    // Builds a caption and a bar for each ability, 58 apart. The first row is centred on y 240 and
    // the fourth on 414, inside the panel's span of 205 to 455; a fifth at 472 would fall outside
    // it and run into the readout below. The bars are pushed in the same order as kAbilityNames.
    for (int k = 0; k < MainMenu::AbilityCount; ++k) {
        const float y = 240.0f + 58.0f * static_cast<float>(k);
        label(engine, abilities,
              {.name = std::string(kAbilityNames[k]) + "Label",
               .at = {1030.0f, y - 14.0f},
               .size = {220.0f, 26.0f},
               .text = kAbilityNames[k],
               .fontSize = 22.0f});
        // 0..100 holds every target (30 to 95); the bars glide up from empty.
        menu.forCarsAblility.push_back(&ui::slider(engine, abilities,
                                                   {.name = std::string(kAbilityNames[k]) + "Bar",
                                                    .at = {1030.0f, y + 12.0f},
                                                    .size = {220.0f, 16.0f},
                                                    .max = 100.0f}));
    }

    // Under the vehicle: the price, and Buy below it.
    Button& buy = button(engine, panelObject,
                         {.name = "BuyButton",
                          .at = {640.0f, 665.0f},
                          .size = {260.0f, 70.0f},
                          .caption = "Buy",
                          .sprite = "button_buy",
                          .onClick = send(menu, Cmd::BUYBUTTON),
                          .shown = false});  // the showroom shows it for a locked vehicle
    // Icon and price are children of the Buy button, not of the page, so they are shown and hidden
    // with it. They sit between the vehicle's area, which ends at y 560, and the button's upper
    // edge at 630.
    image(engine, buy.gameObject(),
          {.name = "PriceIcon", .at = {596.0f, 598.0f}, .size = {34.0f, 34.0f}, .sprite = "coin"});
    menu.priceshowJeepSelection =
        &label(engine, buy.gameObject(), {.name = "Price", .at = {666.0f, 598.0f}, .size = {110.0f, 36.0f}});
    menu.buyButton = &buy;

    menu.JeepSelectbtnInteractionTrue = &button(engine, panelObject,
                                                {.name = "SelectButton",
                                                 .at = {1100.0f, 665.0f},
                                                 .size = kButton,
                                                 .caption = "Select",
                                                 .sprite = "button_select",
                                                 .onClick = send(menu, Cmd::CARSELECT)});
    backButton(engine, panelObject, send(menu, Cmd::SELECTPANELBACK));
}

// The shown vehicle's name and whether it is owned or what it costs, under its ability bars; last
// among the showroom's children, so the ones before keep their places.
void buildShowroomReadout(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    // Has the same centre x and width as the abilities panel and starts at y 472, 17 below it.
    // Moving one means moving the other.
    GameObject& readout = panel(engine, panelObject,
                                {.name = "VehicleReadout",
                                 .background = {0.05f, 0.07f, 0.1f, 0.7f},
                                 .at = {1030.0f, 512.0f},
                                 .size = {250.0f, 80.0f}});
    menu.vehicleNameLabel =
        &label(engine, readout, {.name = "VehicleName", .at = {1030.0f, 495.0f}, .size = {236.0f, 38.0f}});
    menu.vehicleStatusLabel = &label(
        engine, readout,
        {.name = "VehicleStatus", .at = {1030.0f, 531.0f}, .size = {236.0f, 28.0f}, .fontSize = 22.0f});
    // A purchase shows: "Owned" and the wallet pop as they change.
    menu.vehicleStatusLabel->gameObject().addComponent<LabelPop>();
    // The wallet label was made by buildShowroom. If the pointer is empty the pop is simply left
    // out.
    if (TextLabel* wallet = menu.scoreshowJeepSelection.get()) wallet->gameObject().addComponent<LabelPop>();
    // And what it cost, counting down beside the wallet as the ticks play.
    TextLabel& cost =
        label(engine, panelObject, {.name = "CoinsSpent", .at = {420.0f, 62.0f}, .size = {170.0f, 40.0f}});
    // The countdown looks nothing up by itself here: it is handed the wallet label, the label it
    // counts on and the sound it plays. The wallet must therefore exist by now.
    auto& countdown = cost.gameObject().addComponent<SpendCountdown>();
    countdown.wallet = menu.scoreshowJeepSelection;
    countdown.count = &cost;
    // The sound object hangs under the cost label, and the countdown is given its SoundSource
    // component, not the object.
    countdown.sound =
        ui::sound(engine, &cost.gameObject(), {.name = "SpendSound", .clip = "counting", .seconds = 0.6})
            .getComponent<SoundSource>();
}

// Takes no MainMenu, because nothing on this page is clicked or registered: the LoadingBar
// component is given all it needs here. The menu reaches the page only through its entry in
// allPanels.
void buildLoadingPanel(Engine& engine, GameObject& panelObject) {
    // Beside the rectangle ad that the vehicle choice shows.
    label(engine, panelObject,
          {.name = "LoadingLabel",
           .at = {940.0f, 570.0f},
           .size = {560.0f, 60.0f},
           .text = "Loading...",
           .fontSize = 40.0f});
    // Shares the label's centre x and width, so both cover x 660 to 1220 and keep clear of the
    // left half of the screen.
    Slider& bar = ui::slider(engine, panelObject,
                             {.name = "LoadingBar", .at = {940.0f, 640.0f}, .size = {560.0f, 24.0f}});
    auto& fill = bar.gameObject().addComponent<LoadingBar>();
    fill.bar = &bar;
    // A literal that has to match the delay before the level loads. If that delay changes, change
    // this too, or the bar will be full too early or still filling when the level starts.
    fill.seconds = 5.0f;  // the level loads 5 s after the vehicle is chosen
}

void buildQuitPanel(Engine& engine, GameObject& panelObject, MainMenu& menu) {
    // The page passed in is the dim layer over the whole screen; the visible card is a child of
    // it, so showing or hiding the page takes the card along.
    GameObject& box =
        panel(engine, panelObject,
              {.name = "QuitDialog", .background = kDialog, .at = kDialogCard, .size = kDialogCardSize});
    label(engine, box,
          {.name = "QuitQuestion",
           .at = {kDialogCard.x, kDialogTextY},
           .size = {580.0f, 56.0f},
           .text = "Do you really want to quit?",
           .fontSize = 32.0f});
    button(engine, box,
           {.name = "YesButton",
            .at = {kDialogLeftX, kDialogButtonsY},
            .size = kButton,
            .caption = "Yes",
            .sprite = "button_yes",
            .onClick = send(menu, Cmd::YES)});
    button(engine, box,
           {.name = "NoButton",
            .at = {kDialogRightX, kDialogButtonsY},
            .size = kButton,
            .caption = "No",
            .sprite = "button_no",
            .onClick = send(menu, Cmd::NO)});
}

// Two blocks share one running y: five help lines from 222 in steps of 46, the last at 406, then
// the table of controls from its header at 470.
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
        label(engine, panelObject,
              {.name = "HelpLine",
               .at = {640.0f, y},
               .size = {1100.0f, 40.0f},
               .text = line,
               .fontSize = 24.0f});
        y += 46.0f;
    }
    // What drives: the player's keys (on a phone or tablet without a keyboard, the on-screen
    // controls), and the gamepad's buttons while one is plugged in (BindingHint).
    struct Keys {
        const char* action;
        const char* keyboard;  // "keys||on screen"
        // Bars divide the text by device: keyboard, gamepad, on screen. The leading bar leaves the
        // keyboard part empty, as the doubled bar in the keyboard column leaves the gamepad part
        // empty.
        const char* gamepad;
    };
    // A new control needs only a row here, but the table's rectangle and the space on the page are
    // used up by these six.
    const Keys keys[] = {
        {"Gas", "{gas}||Gas pedal", "|{gas}"},
        {"Brake and reverse", "{brake}||Brake pedal", "|{brake}"},
        {"Steer left / right", "{left} / {right}||Arrow buttons, or tilt, wheel or joystick",
         "|Left stick, {left} / {right}"},
        {"Handbrake", "{handbrake}||Handbrake button", "|{handbrake}"},
        {"Boost", "{boost}||NOS button", "|{boost}"},
        {"Pause and back", "Escape||Pause button", "|Start or Back"},
    };
    // One table, so that its columns keep together on a wide screen.
    GameObject& table = engine.createObject("KeysTable", &panelObject);
    // Position and size together cover y 450 to 700. The last of the six rows is centred on 508 +
    // 5 * 34 = 678 and ends at 693; a seventh at 712 would stick out, so the size or the step
    // would have to change with it.
    table.setPosition({640.0f, 575.0f, 0.0f});
    table.addComponent<UiRect>().size = {1100.0f, 250.0f};
    bindingHint(
        label(engine, table,
              {.name = "KeysHeader", .at = {640.0f, 470.0f}, .size = {1100.0f, 34.0f}, .fontSize = 26.0f}),
        "Keyboard|and gamepad|On screen", " ");
    // Restarts y for the table rows, below the header that ends at 487.
    y = 508.0f;
    for (const Keys& k : keys) {
        label(engine, table,
              {.name = "KeyAction",
               .at = {300.0f, y},
               .size = {300.0f, 30.0f},
               .text = k.action,
               .fontSize = 22.0f});
        // The label is created without text; bindingHint is given the label and the text with its
        // parts per device.
        bindingHint(
            label(engine, table,
                  {.name = "KeyKeyboard", .at = {640.0f, y}, .size = {380.0f, 30.0f}, .fontSize = 22.0f}),
            k.keyboard);
        bindingHint(
            label(engine, table,
                  {.name = "KeyGamepad", .at = {980.0f, y}, .size = {300.0f, 30.0f}, .fontSize = 22.0f}),
            k.gamepad);
        y += 34.0f;
    }
    backButton(engine, panelObject, send(menu, Cmd::BACKBUTTON));
}

// The offer to watch a video for coins, opened over whatever panel is shown.
void buildWatchVideoOffer(Engine& engine, GameObject& canvasObject, MainMenu& menu) {
    GameObject& offer =
        panel(engine, canvasObject, {.name = "WatchVideoPanel", .background = kDim, .shown = false});
    // Uses the same card and button places as the quit dialog, so that the rectangle ad has its
    // corner free here too.
    GameObject& box = panel(
        engine, offer,
        {.name = "WatchVideoDialog", .background = kDialog, .at = kDialogCard, .size = kDialogCardSize});
    // The menu keeps the label as well as the panel, so the wording can be changed without
    // building the offer again.
    menu.watchVideoReplaceText = &label(engine, box,
                                        {.name = "OfferText",
                                         .at = {kDialogCard.x, kDialogTextY},
                                         .size = {600.0f, 70.0f},
                                         .text = "Watch a short video and get 250 free coins."});
    button(engine, box,
           {.name = "WatchButton",
            .at = {kDialogLeftX, kDialogButtonsY},
            .size = kButton,
            .caption = "Watch",
            .sprite = "button_video",
            .onClick = send(menu, Cmd::REWARDVIDEOBUTTON)});
    button(engine, box,
           {.name = "CloseButton",
            .at = {kDialogRightX, kDialogButtonsY},
            .size = kButton,
            .caption = "Close",
            .sprite = "button_close",
            .onClick = send(menu, Cmd::CLOSEREWARDBUTTON)});
    // The dim layer is what the menu keeps, not the card: hiding it removes both. The offer is not
    // in allPanels, so it can lie over a page without replacing it.
    menu.watchVideoPanel = &offer;
}

void buildAdsPanel(Engine& engine, GameObject& canvasObject, MainMenu& menu) {
    GameObject& ads =
        panel(engine, canvasObject, {.name = "AllAdsPanel", .background = kDim, .shown = false});
    // Centred on the screen instead of using kDialogCard; it covers x 260 to 1020 and y 130 to
    // 590, and the cross button fits into its top-right corner with 2 units to spare.
    GameObject& box =
        panel(engine, ads,
              {.name = "AdsDialog", .background = kDialog, .at = {640.0f, 360.0f}, .size = {760.0f, 460.0f}});
    label(engine, box,
          {.name = "AdsTitle",
           .at = {640.0f, 180.0f},
           .size = {600.0f, 50.0f},
           .text = "More games",
           .fontSize = 34.0f});
    button(engine, box,
           {.name = "CrossButton",
            .at = {990.0f, 160.0f},
            .size = {56.0f, 56.0f},
            .caption = "X",
            .sprite = "button_close",
            .onClick = send(menu, Cmd::ADSPANELCROSSBUTTON)});
    menu.alladspanel = &ads;
}

void buildNotEnoughCash(Engine& engine, GameObject& canvasObject, MainMenu& menu) {
    GameObject& cash =
        panel(engine, canvasObject, {.name = "NotEnoughCashPanel", .background = kDim, .shown = false});
    GameObject& box = panel(
        engine, cash,
        {.name = "CashDialog", .background = kDialog, .at = {640.0f, 360.0f}, .size = {640.0f, 300.0f}});
    label(engine, box,
          {.name = "CashText",
           .at = {640.0f, 300.0f},
           .size = {580.0f, 60.0f},
           .text = "Not enough coins",
           .fontSize = 34.0f});
    Handle<MainMenu> h(&menu);
    // Built once with its own handle to the menu, then copied into the button's callback below.
    auto video = send(menu, Cmd::VIDEOBUTTON);
    button(engine, box,
           {.name = "GetCoinsButton",
            .at = {520.0f, 420.0f},
            .size = kButton,
            .caption = "Get coins",
            .sprite = "button_video",
            .onClick = [h, video] {
                if (MainMenu* m = h.get()) {
                    // The order matters: this dialog closes before the video command goes out, so
                    // it is not left lying over what the command shows. replaceText comes after
                    // the command, so whatever it sets has the last word.
                    m->hideCashNotEnoughPanel();
                    video();
                    m->replaceText();
                }
            }});
    button(engine, box,
           {.name = "CloseButton",
            .at = {760.0f, 420.0f},
            .size = kButton,
            .caption = "Close",
            .sprite = "button_close",
            .onClick = [h] {
                if (MainMenu* m = h.get()) m->hideCashNotEnoughPanel();
            }});
    menu.notEnoughCashPanel = &cash;
}

// The five vehicles of the showroom, side by side in the scene's records and one at a time on show.
void buildShowroomVehicles(Engine& engine, MainMenu& menu) {
    // The parent of all the vehicles. ShowroomTurntable sits on it and is given the showroom page
    // later, once that page exists.
    GameObject& stage = engine.createObject("ShowroomVehicles");
    stage.setPosition(kShowroomStage);
    stage.addComponent<ShowroomTurntable>();
    // Index i is the vehicle's number throughout the menu: allBikes[i] belongs with offers[i],
    // while the object, mesh and material names count from 1. The vehicles get no position of
    // their own and so share one spot, which is why only the first starts active.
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
    // Floor and backdrop use the same stage position but are separate objects, not children of the
    // vehicles' parent, so turning that parent leaves them still. If the stage moves, all three
    // follow kShowroomStage.
    floor.setPosition(kShowroomStage);
    auto& floorLook = floor.addComponent<Renderer>();
    floorLook.mesh = "showroom_floor";
    floorLook.materials = {material("showroomfloor", {0.42f, 0.45f, 0.5f, 1.0f})};
    GameObject& backdrop = engine.createObject("ShowroomBackdrop");
    backdrop.setPosition(kShowroomStage);
    auto& backdropLook = backdrop.addComponent<Renderer>();
    backdropLook.mesh = "showroom_backdrop";
    backdropLook.materials = {material("showroombackdrop", {0.2f, 0.27f, 0.38f, 1.0f})};
}

}  // namespace

// Runs in a fixed order: controller, vehicles, empty pages, page contents, dialogs, then the
// settings page and the notice. Later steps use references and menu fields set by earlier ones, so
// check what a step reads before moving it.
void buildMenuScene(Engine& engine) {
    addMainCamera(engine, {0.0f, 1.6f, -6.0f}, identityRotation());

    GameObject& controller = engine.createObject("MenuManager");
    MainMenu& menu = controller.addComponent<MainMenu>();
    GameObject& shareObject = engine.createObject("ShareManager");
    ShareAppLink& share = shareObject.addComponent<ShareAppLink>();

    // Both sounds are children of the controller and not of a page, so hiding a page does not take
    // them along.
    menu.audioClick =
        &ui::sound(engine, &controller, {.name = "ClickSound", .clip = "click", .seconds = 0.15});
    menu.audioClickClaimReward =
        &ui::sound(engine, &controller, {.name = "ClaimSound", .clip = "claim", .seconds = 0.8});

    // Has to come before the turntable is looked up further down; otherwise the lookup finds
    // nothing and the turntable gets no page.
    buildShowroomVehicles(engine, menu);
    // Copies name, price and abilities from the catalogue in its own order. This loop counts to
    // kVehicleCount and the vehicle loop to MainMenu::VehicleCount, so the two must agree for each
    // vehicle to have its offer.
    for (int i = 0; i < kVehicleCount; ++i) {
        const VehicleEntry& v = vehicleEntry(i);
        menu.offers.push_back(ShowroomOffer{v.name, v.price, v.abilities});
    }

    // The pages are all created empty before one is filled, so that the list of panels and the
    // turntable can refer to them whatever the order of the builders. Only the main page starts
    // shown.
    GameObject& canvasObject = ui::canvas(engine, "MenuCanvas");
    GameObject& mainPanel = panel(engine, canvasObject, {.name = "MainPanel", .background = kPage});
    GameObject& levelMap =
        panel(engine, canvasObject, {.name = "LevelMapPanel", .background = kPage, .shown = false});
    GameObject& showroom =
        panel(engine, canvasObject, {.name = "ShowroomPanel", .background = kClear, .shown = false});
    GameObject& loadingPanel =
        panel(engine, canvasObject,
              {.name = "LoadingPanel", .background = {0.02f, 0.03f, 0.05f, 1.0f}, .shown = false});
    GameObject& quit = panel(engine, canvasObject, {.name = "QuitPanel", .background = kDim, .shown = false});
    GameObject& howToPlay =
        panel(engine, canvasObject, {.name = "HowToPlayPanel", .background = kPage, .shown = false});
    // The position in this list is the panel's number: 0 main, 1 level map, 2 showroom, 3 loading,
    // 4 quit and 5 how to play, which showPanel is given as FurtherPanel. A new page belongs at
    // the end, so that the existing numbers stay valid.
    menu.allPanels = {&mainPanel, &levelMap, &showroom, &loadingPanel, &quit, &howToPlay};
    if (auto* turntable = engine.findObjectOfType<ShowroomTurntable>()) turntable->showroomPanel = &showroom;

    buildMainPanel(engine, mainPanel, menu, share);
    buildLevelMap(engine, levelMap, menu);
    buildShowroom(engine, showroom, menu);
    // Runs between the showroom and its readout: it adds to the same page, and the readout has to
    // remain the last of that page's children.
    buildCustomization(engine, menu, showroom);
    buildShowroomReadout(engine, showroom, menu);
    buildLoadingPanel(engine, loadingPanel);
    buildQuitPanel(engine, quit, menu);
    buildHowToPlay(engine, howToPlay, menu);

    // These three hang directly on the canvas and are kept in menu fields of their own. They are
    // created after the pages they open over.
    buildWatchVideoOffer(engine, canvasObject, menu);
    buildAdsPanel(engine, canvasObject, menu);
    buildNotEnoughCash(engine, canvasObject, menu);
    // Filled by the daily reward.
    // Opaque: the menu does not show through the reward.
    menu.rewardCanvas =
        &panel(engine, canvasObject,
               {.name = "RewardCanvas", .background = {0.05f, 0.07f, 0.1f, 1.0f}, .shown = false});
    // Reads rewardCanvas through the menu, so the assignment above must come first. It also gets
    // the main panel and the timer's position there.
    buildDailyRewardPanel(engine, *menu.rewardCanvas, mainPanel, kDailyRewardTimerAt);

    // The settings screen, opened from the main panel, over everything else but the notices.
    SettingsPage& settings = buildSettingsPage(engine);
    // The settings button is made here and not with the rest of the main panel, because its
    // callback needs the settings page, which exists only from this point on.
    Handle<SettingsPage> page(&settings);
    Handle<MainMenu> m(&menu);
    button(engine, mainPanel,
           {.name = "SettingsButton",
            .at = {1140.0f, 472.0f},
            .size = kButton,
            .caption = "Settings",
            .sprite = "button_settings",
            .onClick = [m, page] {
                // The two handles are checked separately: a missing menu costs only the click
                // sound, and the page still opens.
                if (MainMenu* shown = m.get()) shown->playClick();
                if (SettingsPage* p = page.get()) p->open();
            }});

    // Added last, so that notices come after the settings page and can lie over it.
    addPlayerNotice(engine);
}

}  // namespace rl::content
